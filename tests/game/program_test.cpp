// Runs the real program headless with a script, as a player's machine would
// start it, and reads what it leaves behind.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/TestSupport.h"

namespace {

using vorl::testkit::TempDir;

struct GameRun {
    int status;
    std::string log;
};

GameRun runGame(const TempDir& dir, const std::string& script, const std::string& environment = "")
{
    vorl::testkit::writeFile(dir.file("script.txt"), script);
    // The per-user copy of the configuration goes below the run's own home.
    const std::string home = "HOME='" + dir.path() + "' XDG_DATA_HOME='" + dir.file("xdg") + "'";
    const std::string command = "cd '" + dir.path() + "' && " + home + " " + environment + " VORL_PROGRAM_DIR='" + dir.path() + "' VORL_SCRIPT='" +
                                dir.file("script.txt") +
                                "' SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy '" +
                                VORL_TEST_BUILD_DIR + "/wendrath' > '" + dir.file("out.txt") + "' 2>&1";
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, vorl::testkit::readFile(dir.file("VORL.log.html"))};
}

// Copies the built data tree into the program folder.
void installData(const TempDir& dir)
{
    const std::string command = "cp -r '" + std::string(VORL_TEST_BUILD_DIR) + "/data' '" + dir.path() + "/'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

TEST(Program, StartsAndClosesWithACompleteLog)
{
    TempDir dir;
    installData(dir);
    const GameRun run = runGame(dir, "0 clock fake\n120 close\n");
    ASSERT_EQ(run.status, 0) << vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_EQ(run.log.rfind("<html>\n", 0), 0u);
    EXPECT_NE(run.log.find("= SYSTEM SPECS"), std::string::npos);
    const auto entries = vorl::testkit::logEntries(run.log);
    // The landmarks in order, with anything between them.
    const std::vector<std::string> landmarks = {
        "3:New Logger Registered", "3:Initialising game", "3:\tInitialising engine", "3:Initialising Misc Tools",
        "3:Creating window .. OK", "3:\tInitialising engine .. OK", "3:Initialising game .. OK",
        "3:" + dir.path() + "/", "3:Deleting Game", "3:Logger Released", "3:Logger Released",
    };
    std::size_t at = 0;
    for (const std::string& mark : landmarks) {
        while (at < entries.size() && entries[at] != mark) ++at;
        ASSERT_LT(at, entries.size()) << "missing or out of order: " << mark;
        ++at;
    }
    EXPECT_EQ(entries.back(), "3:Logger Released");
    const std::string footer = "</font>\n</body>\n</html>\n";
    EXPECT_EQ(run.log.substr(run.log.size() - footer.size()), footer);
}

TEST(Program, AFirstRunWritesBothConfigurationCopies)
{
    TempDir dir;
    installData(dir);
    ASSERT_EQ(runGame(dir, "0 clock fake\n2 close\n").status, 0);
    const std::string defaults("\x00\x64\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x01\x32\x00\x00\x00",
                               24);
    EXPECT_EQ(vorl::testkit::readFile(dir.file("config.cfg")), defaults);
    EXPECT_EQ(vorl::testkit::readFile(dir.file("xdg/Wendrath/wdr_config.cfg")), defaults);
}

TEST(Program, TheEventRecordListsWhatTheRunShowedFrameByFrame)
{
    TempDir dir;
    installData(dir);
    const std::string record = dir.file("record.txt");
    const GameRun run = runGame(dir, "0 clock fake\n40 close\n", "VORL_RECORD='" + record + "'");
    ASSERT_EQ(run.status, 0) << vorl::testkit::readFile(dir.file("out.txt"));
    // The splash while the data loads, then the main menu; the screens that
    // are only made hidden are not listed.
    EXPECT_EQ(vorl::testkit::readFile(record), "0 show SplashScreen\n0 hide SplashScreen\n0 show MainMenu\n");
    // A second run appends.
    ASSERT_EQ(runGame(dir, "0 clock fake\n2 close\n", "VORL_RECORD='" + record + "'").status, 0);
    EXPECT_EQ(vorl::testkit::readFile(record),
              "0 show SplashScreen\n0 hide SplashScreen\n0 show MainMenu\n"
              "0 show SplashScreen\n0 hide SplashScreen\n0 show MainMenu\n");
}

TEST(Program, AMalformedScriptStopsAtStartNamingTheLine)
{
    TempDir dir;
    const GameRun run = runGame(dir, "0 clock fake\n5 jump high\n");
    EXPECT_NE(run.status, 0);
    const std::string out = vorl::testkit::readFile(dir.file("out.txt"));
    EXPECT_NE(out.find("script.txt:2"), std::string::npos) << out;
}

TEST(Program, TheSplashScreenIsUpWhileTheDataLoads)
{
    TempDir dir;
    installData(dir);
    const GameRun run = runGame(dir, "0 clock fake\n0 screenshot splash.png\n3 close\n");
    ASSERT_EQ(run.status, 0);
    // The start-up walk of the shipped tree logs no error and no warning.
    for (const std::string& entry : vorl::testkit::logEntries(run.log))
        EXPECT_TRUE(entry.rfind("3:", 0) == 0 || entry.rfind("2:", 0) == 0) << entry;
    // Frame 0 is the splash picture, not a cleared frame: a black 800 x 600
    // frame compresses to a few kilobytes, the splash art to far more.
    const std::string shot = vorl::testkit::readFile(dir.file("splash.png"));
    EXPECT_GT(shot.size(), 100u * 1024u) << "frame 0 looks empty";
}

TEST(Program, AScreenshotIsTheFrameTheWayThePlayerSawIt)
{
    TempDir dir;
    installData(dir);
    const GameRun run = runGame(dir, "0 clock fake\n30 screenshot shot.png\n60 close\n");
    ASSERT_EQ(run.status, 0);
    const std::string png = vorl::testkit::readFile(dir.file("shot.png"));
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // Width and height from the IHDR chunk, big-endian.
    auto be32 = [&](std::size_t at) {
        return (unsigned(static_cast<unsigned char>(png[at])) << 24) | (unsigned(static_cast<unsigned char>(png[at + 1])) << 16) |
               (unsigned(static_cast<unsigned char>(png[at + 2])) << 8) | unsigned(static_cast<unsigned char>(png[at + 3]));
    };
    EXPECT_EQ(be32(16), 800u);
    EXPECT_EQ(be32(20), 600u);
}

}  // namespace
