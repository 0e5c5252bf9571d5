/*
 * Follows the HTML log from the first logger that opens it to the last one that closes it, and
 * checks what happens when it cannot be opened. Each test starts the headless platform on a
 * temporary folder, writes through the static Logger::log and reads VORL.log.html back as text.
 * The open log and the logger count belong to the whole process, so a test has to end with no
 * logger registered.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "KSystemInfo.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "support/TestSupport.h"

namespace {

using vorl::Logger;
using vorl::testkit::readFile;

std::string replaceAll(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that holds the marker is not
    // expanded again: "a" to "aa" turns "aa" into "aaaa" and stops. The marker must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The golden file with this machine's system facts put in.
std::string golden(const std::string& name)
{
    std::string text = readFile(std::string(VORL_TEST_SOURCE_DIR) + "/tests/engine/core/golden/" + name);
    KSystemInfo info;
    const KOsVersion os = info.getOsVersion();
    // The shift divides by 1048576 and drops the remainder: 3145729 gives 3.
    text = replaceAll(text, "{MEMORY}", std::to_string(info.getTotalMemory() >> 20));
    text = replaceAll(text, "{AUDIO}", info.getSoundDevice());
    text = replaceAll(text, "{VIDEO}", info.getDisplayDevice());
    text = replaceAll(text, "{OS}",
                      os.servicePack + " " + std::to_string(os.major) + " " + std::to_string(os.minor) + " " +
                          std::to_string(os.build) + " " + std::to_string(os.platformId));
    return text;
}

class LoggerTest : public ::testing::Test {
protected:
    // The folder has to be set before a logger's init, which opens the log there.
    void SetUp() override { vorl::testkit::startHeadless(dir.path()); }
    std::string log() const { return readFile(dir.file("VORL.log.html")); }
    vorl::testkit::TempDir dir;
};

TEST_F(LoggerTest, TwoLoggersWriteOneHeadAndOneFooter)
{
    {
        Logger first;
        Logger second;
        first.init();
        second.init();
        Logger::log("a message", 3);
        Logger::log("a warning", 1);
        Logger::log("an error", 0);
        Logger::log("a section", 2);
        Logger::log("nothing shown", 5);
        // One logger is still registered, so the log must stay open here; only the release of the
        // first one closes it.
        second.release();
        EXPECT_TRUE(Logger::isOpen());
        first.release();
        first.release();  // a second release changes nothing
        EXPECT_FALSE(Logger::isOpen());
    }
    EXPECT_EQ(log(), golden("two_loggers.log.html"));
}

// A message that holds markup of its own shows as written in the page: an
// element read from a data file is not taken for a tag of the log.
TEST_F(LoggerTest, MarkupInAMessageIsWrittenAsText)
{
    Logger logger;
    logger.init();
    Logger::log("<tile x=\"7\" status=\"hidden\" /> & <script>", 1);
    logger.release();
    const std::string text = log();
    // Level 1 adds the WARNING prefix. The angle brackets and the ampersand are escaped, the
    // quotes stay as they are.
    EXPECT_NE(text.find("<b>(!) WARNING: &lt;tile x=\"7\" status=\"hidden\" /&gt; &amp; &lt;script&gt;</b><br />\n"),
              std::string::npos);
    EXPECT_EQ(text.find("<tile"), std::string::npos);
    EXPECT_EQ(text.find("<script>"), std::string::npos);
}

TEST_F(LoggerTest, ALogClosedByTheLastLoggerReopensTruncated)
{
    Logger a;
    a.init();
    Logger::log("first run", 3);
    a.release();
    Logger b;
    b.init();
    b.release();
    const std::string text = log();
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_EQ(text.find("<html>"), 0u);
    EXPECT_EQ(vorl::testkit::logEntries(text),
              (std::vector<std::string>{"3:New Logger Registered", "3:Logger Released"}));
    EXPECT_EQ(Logger::loggerCount(), 0);
}

TEST_F(LoggerTest, NoOpenLogThrowsAndLeavesTheLoggerUnregistered)
{
    // The fixture registers no logger, so there is no open log to write to.
    EXPECT_THROW(Logger::log("x", 3), vorl::Exception);
    // A program folder that does not exist: the log cannot be opened.
    vorl::testkit::startHeadless(dir.file("missing/folder"));
    Logger l;
    try {
        l.init();
        FAIL() << "init should throw";
    } catch (const vorl::Exception& e) {
        // Where the log was to go and why it could not.
        EXPECT_EQ(e.getMessage(), "Trying to log a message to a null (probably could not be opened) file: " +
                                      dir.file("missing/folder") +
                                      "/VORL.log.html cannot be opened for writing (No such file or directory).");
    }
    EXPECT_FALSE(l.isInitialised());
    // A failed init must not raise the count, or the log would seem to be in use in later tests.
    EXPECT_EQ(Logger::loggerCount(), 0);
}

}  // namespace
