// The fuzz harnesses in the suite: every shipped file goes through its
// harness cleanly, and every input the fuzzers found a fault with is kept
// in inputs/HARNESS/ and now gets the answer written beside it in the
// table below.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness/Harnesses.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using namespace vorl::fuzz;

std::string bytesOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Outcome run(const std::string& harness, const std::string& bytes)
{
    const Harness h = harnessNamed(harness);
    if (h == nullptr) throw std::runtime_error("no harness " + harness);
    return h(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& suffix)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The error lines of a stretch of the log.
std::vector<std::string> errorsIn(const std::string& log)
{
    std::vector<std::string> errors;
    for (const std::string& entry : vorl::testkit::logEntries(log))
        if (entry.rfind("0:", 0) == 0) errors.push_back(entry.substr(2));
    return errors;
}

class FuzzInputs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        HarnessOptions options;
        options.dataDir = VORL_TEST_BUILD_DIR "/data";
        options.keepLog = true;
        configure(options);
    }
};

TEST_F(FuzzInputs, EveryShippedFileGoesThroughItsHarnessCleanly)
{
    const fs::path data = VORL_TEST_BUILD_DIR "/data";
    const struct {
        const char* harness;
        fs::path folder;
        const char* suffix;
    } seeds[] = {
        {"screen", data, ".gui.xml"},
        {"style", data, ".sty.xml"},
        {"font", data, ".font.xml"},
        {"animation", data, ".anim.xml"},
        {"screen", VORL_TEST_SOURCE_DIR "/fuzz/seeds/gui", ".gui.xml"},
        {"style", VORL_TEST_SOURCE_DIR "/fuzz/seeds/gui", ".sty.xml"},
        {"script", VORL_TEST_SOURCE_DIR "/fuzz/seeds/script", ".txt"},
        {"config", VORL_TEST_SOURCE_DIR "/fuzz/seeds/config", ".bin"},
        {"maze", data / "mazes", ".maze.xml"},
        {"maze", VORL_TEST_SOURCE_DIR "/fuzz/seeds/maze", ".maze.xml"},
    };
    for (const auto& s : seeds) {
        const std::vector<fs::path> files = filesIn(s.folder, s.suffix);
        EXPECT_FALSE(files.empty()) << s.folder;
        for (const fs::path& file : files) {
            SCOPED_TRACE(std::string(s.harness) + " " + file.string());
            const Outcome outcome = run(s.harness, bytesOf(file));
            EXPECT_FALSE(outcome.rejected);
            EXPECT_TRUE(outcome.loaded) << outcome.message;
            EXPECT_EQ(outcome.playFailure, "");
            EXPECT_EQ(errorsIn(outcome.log), std::vector<std::string>());
        }
    }
}

// What a kept input must get now. `said` is found in the message of the
// refusal when `loaded` is false, else in the log written meanwhile ("" to
// check nothing more).
struct Kept {
    const char* harness;
    const char* file;
    bool loaded;
    const char* said;
};

// clang-format off
const std::vector<Kept> kKept = {
    // The dialog style names an icons animation that is not loaded: the tip
    // dialog cannot be built; the log names the dialog and its style.
    {"style", "dialog-icons-not-loaded.sty.xml", true, "Dialog Tip could not be built in the DialogStyle BasicDialogStyle."},
    // The file ends inside a UTF-8 sequence, in an attribute's value: the
    // parser stepped over the text's end and read on behind it.
    {"screen", "utf8-sequence-cut-by-the-end.gui.xml", false, "fuzz.gui.xml could not be read: Error parsing Element."},
    // A save whose map comic is next to the start tile: the comic is
    // unlocked, closed with its button, and every tile is shown; the maze
    // continued from that save saves the same file.
    {"maze", "map-comic-unlocked-on-continuing.maze.xml", true, "the tile at (5, 6) replaces an earlier one."},
};
// clang-format on

TEST_F(FuzzInputs, EveryKeptInputGetsItsAnswer)
{
    const fs::path folder = VORL_TEST_SOURCE_DIR "/tests/fuzz/inputs";
    std::vector<std::string> listed;
    for (const Kept& k : kKept) {
        const std::string relative = std::string(k.harness) + "/" + k.file;
        listed.push_back(relative);
        SCOPED_TRACE(relative);
        const Outcome outcome = run(k.harness, bytesOf(folder / relative));
        EXPECT_FALSE(outcome.rejected);
        EXPECT_EQ(outcome.playFailure, "");
        EXPECT_EQ(outcome.loaded, k.loaded) << outcome.message;
        const std::string& text = k.loaded ? outcome.log : outcome.message;
        EXPECT_NE(text.find(k.said), std::string::npos) << text;
    }
    // Every file in the folder has its row.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
        const std::string relative = entry.path().lexically_relative(folder).generic_string();
        EXPECT_NE(std::find(listed.begin(), listed.end(), relative), listed.end()) << relative << " has no row";
    }
}

}  // namespace
