// The configuration record through the game: read at start-up, written at
// its end and after every change, and shown by the option, play-menu and
// high-score widgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "Headless.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "game/core/Screens.h"
#include "gui/ImageButton.h"
#include "gui/Slider.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Starts the game over different configuration files and checks what it makes of them. Each
// fixture lays out its files in beforeStart, ahead of the game's start; the tests then compare the
// record in memory, the bytes of both copies and the widgets. Changes made later go through
// saveConfig, which writes the copies and also refreshes the widgets. This text must match the
// message shown when a copy cannot be written.
const char* const kCaption =
    "Could not write config file, make sure you have read and write permission on the file config.cfg";

// Lays out no files, so the game has only its defaults to start from.
class FirstRun : public GameTest {};

TEST_F(FirstRun, WritesBothCopiesWithTheDefaultsAndOpensAWindow)
{
    EXPECT_EQ(readFile(programConfigFile()), bytesOf(GameConfig()));
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(GameConfig()));
    EXPECT_EQ(Singleton<vorl::Engine>::instance()->getDisplaySettings().windowed, 1);
    EXPECT_FALSE(findWidget<vorl::CheckBox>("Options", "options/fullscreen")->isChecked());
    EXPECT_TRUE(findWidget<vorl::CheckBox>("Options", "options/tips")->isChecked());
    EXPECT_EQ(findWidget<vorl::Slider>("Options", "options/volume")->getValue(), 100);
    EXPECT_TRUE(plat::test::messageBoxes().empty());
    // No temporary file is left beside the copies.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 3);  // config.cfg, the log and the event record
}

// Both copies are whole but disagree: volume 35 against 70, and the other values are set only in
// the per-user one. Any mixing of the two would show.
class StoredConfig : public GameTest {
protected:
    void beforeStart() override
    {
        GameConfig perUser;
        perUser.fullScreen = 1;
        perUser.volume = 35;
        perUser.tips = 0;
        perUser.progress = 0xC0;
        perUser.bestScore = 3725;
        perUser.bestTime = 754;
        perUser.bestDifficulty = 3;
        writeFile(perUserConfigFile(), bytesOf(perUser));
        GameConfig program;
        program.volume = 70;
        writeFile(programConfigFile(), bytesOf(program));
        // Kept so that tests can compare against the record that should win.
        stored = perUser;
    }
    GameConfig stored;
};

TEST_F(StoredConfig, ThePerUserCopyWinsAndBothMatchAfterStartUp)
{
    // The program-folder copy held volume 70 and is overwritten at start-up with the winner's
    // bytes.
    EXPECT_EQ(readFile(programConfigFile()), bytesOf(stored));
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(stored));
    // Full screen from the start, the box checked without toggling anything.
    EXPECT_EQ(Singleton<vorl::Engine>::instance()->getDisplaySettings().windowed, 0);
    EXPECT_TRUE(findWidget<vorl::CheckBox>("Options", "options/fullscreen")->isChecked());
    // Had checking the box counted as a click, full screen would have been switched off again.
    EXPECT_EQ(game()->getConfig().fullScreen, 1);
    EXPECT_FALSE(findWidget<vorl::CheckBox>("Options", "options/tips")->isChecked());
    EXPECT_EQ(findWidget<vorl::Slider>("Options", "options/volume")->getValue(), 35);
}

TEST_F(StoredConfig, TheWidgetsShowTheRecord)
{
    EXPECT_TRUE(findWidget("Options", "options/tips")->isVisible());
    EXPECT_TRUE(findWidget("Options", "options/tipslabel")->isVisible());
    EXPECT_FALSE(findWidget("PlayMenu", "pm/arrow")->isVisible());
    // 754 seconds are 12 * 60 + 34, the score is padded to six digits, and difficulty 3 reads
    // HARD.
    EXPECT_EQ(label("HighScores", "hs/title"), "LEVEL: HARD $nl$ SCORE: 003725 $nl$ TIME: 12:34");
    EXPECT_TRUE(findWidget("HighScores", "hs/upload")->isVisible());
    // Without the progress bits and the score: the other way round.
    GameConfig& config = game()->getConfig();
    config.progress = 0;
    config.bestScore = 0;
    // The widgets follow the save, with no restart and no reopening of the screens.
    game()->saveConfig();
    EXPECT_FALSE(findWidget("Options", "options/tips")->isVisible());
    EXPECT_FALSE(findWidget("Options", "options/tipslabel")->isVisible());
    EXPECT_TRUE(findWidget("PlayMenu", "pm/arrow")->isVisible());
    EXPECT_EQ(label("HighScores", "hs/title"), "You don't have a $nl$ high score recorded yet.");
    EXPECT_FALSE(findWidget("HighScores", "hs/upload")->isVisible());
}

class ReadOnlyProgramFolder : public GameTest {
protected:
    // A folder where config.cfg would go: the program-folder copy can be
    // neither read nor written, whoever runs the test.
    void beforeStart() override
    {
        std::filesystem::create_directories(programConfigFile());
        GameConfig perUser;
        perUser.volume = 55;
        perUser.bestScore = 90;
        writeFile(perUserConfigFile(), bytesOf(perUser));
    }
};

TEST_F(ReadOnlyProgramFolder, TheFailureIsShownAndThePerUserCopyKeepsEverything)
{
    // The box names what is in the way: the permission of the file is not it.
    const std::string text =
        "The settings could not be saved to " + programConfigFile() + ": it is a folder, not a file.";
    ASSERT_EQ(plat::test::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::test::messageBoxes()[0].first, "Could not write config file config.cfg");
    EXPECT_EQ(plat::test::messageBoxes()[0].second, text);
    EXPECT_NE(
        readFile(dir.file("record.txt")).find("0 messagebox Could not write config file config.cfg\t" + text + "\n"),
        std::string::npos);
    EXPECT_EQ(game()->getConfig().volume, 55);
    // A new best score still reaches the per-user copy, and the widgets.
    game()->getConfig().bestScore = 450;
    game()->getConfig().bestTime = 61;
    game()->getConfig().bestDifficulty = 2;
    game()->saveConfig();
    EXPECT_EQ(plat::test::messageBoxes().size(), 2u);
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(game()->getConfig()));
    EXPECT_EQ(label("HighScores", "hs/title"), "LEVEL: NORMAL $nl$ SCORE: 000450 $nl$ TIME: 01:01");
    EXPECT_TRUE(std::filesystem::is_directory(programConfigFile()));
    int strays = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        strays += entry.path().filename().string().rfind("config.cfg.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(strays, 0);
}

// The program folder takes no new file while the game runs (a system-wide
// install, say), and the player is not root.
struct ClosedFolderCase {
    const char* name;
    bool fileThere;
    std::filesystem::perms fileMode;
    bool saved;           // the change reaches config.cfg
    const char* caption;  // of the message box at each save; "" for none
    const char* text;     // PROGRAM stands for the path of config.cfg, FOLDER for the program folder
};

void PrintTo(const ClosedFolderCase& c, std::ostream* out) { *out << c.name; }

class ClosedProgramFolder : public GameTest, public ::testing::WithParamInterface<ClosedFolderCase> {
protected:
    void beforeStart() override
    {
        const ClosedFolderCase& c = GetParam();
        if (c.fileThere) {
            writeFile(programConfigFile(), bytesOf(GameConfig()));
            std::filesystem::permissions(programConfigFile(), c.fileMode);
        }
        // What start-up makes in the folder is made before it is closed.
        writeFile(dir.file("VORL.log.html"), "");
        std::filesystem::create_directories(dir.file("appdata"));
        std::filesystem::permissions(dir.path(), std::filesystem::perms(0555));
        plain_.emplace();
        ASSERT_TRUE(plain_->active());
    }
    void TearDown() override
    {
        GameTest::TearDown();
        plain_.reset();
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    }
    std::string filled(std::string text) const
    {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"PROGRAM", programConfigFile()},
                                       std::pair<std::string, std::string>{"FOLDER", dir.path() + "/"}}) {
            const std::size_t at = text.find(from);
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        return text;
    }
    std::optional<AsPlainUser> plain_;
};

TEST_P(ClosedProgramFolder, ASaveGoesWhereItCanAndTheBoxNamesWhatIsInTheWay)
{
    const ClosedFolderCase& c = GetParam();
    game()->getConfig().bestScore = 450;
    game()->saveConfig();
    const std::vector<std::pair<std::string, std::string>> boxes = plat::test::messageBoxes();
    if (std::string(c.caption).empty()) {
        EXPECT_TRUE(boxes.empty()) << boxes.front().first;
    } else {
        // The start-up save and this one.
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].first, c.caption);
        EXPECT_EQ(boxes[1].second, filled(c.text));
    }
    if (c.saved) EXPECT_EQ(readFile(programConfigFile()), bytesOf(game()->getConfig()));
    else EXPECT_NE(readFile(programConfigFile()), bytesOf(game()->getConfig()));
    // The per-user copy has a folder of its own that may be written.
    EXPECT_EQ(readFile(perUserConfigFile()), bytesOf(game()->getConfig()));
    int others = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        others += entry.path().filename().string().rfind("config.cfg.", 0) == 0 ? 1 : 0;
    EXPECT_EQ(others, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClosedProgramFolder,
    ::testing::Values(
        ClosedFolderCase{"AFileThePlayerMayWriteIsWrittenInPlace", true, std::filesystem::perms(0666), true, "", ""},
        // Here the permission of the file is what stands in the way.
        ClosedFolderCase{"AReadOnlyFile", true, std::filesystem::perms(0444), false, kCaption, ""},
        ClosedFolderCase{"NoFileToWriteOver", false, std::filesystem::perms(0), false,
                         "Could not write config file config.cfg",
                         "The settings could not be saved to PROGRAM: its folder FOLDER cannot be written (Permission "
                         "denied)."}),
    [](const ::testing::TestParamInfo<ClosedFolderCase>& info) { return std::string(info.param.name); });

class OddStoredValues : public GameTest {
protected:
    void beforeStart() override
    {
        GameConfig odd;
        odd.progress = 0x3F;  // tip index 31 and the Puzzle bit
        odd.difficulty = 0;
        odd.volume = 250;
        writeFile(perUserConfigFile(), bytesOf(odd));
    }
};

TEST_F(OddStoredValues, AreClampedOnReading)
{
    // An index of 31 is out of range and becomes 0, while 0x20 is untouched.
    EXPECT_EQ(game()->getConfig().progress, 0x20);
    EXPECT_EQ(game()->getConfig().difficulty, 1);
    EXPECT_EQ(game()->getConfig().volume, 100);
    // The next level shows the first tip.
    game()->loadLevel(Game::kArcade);
    // Showing the tip moves the index from 0 to 1 and again keeps the 0x20 bit.
    EXPECT_EQ(game()->getConfig().progress, 0x21);
}

class ShortPerUserCopy : public GameTest {
protected:
    void beforeStart() override
    {
        GameConfig whole;
        whole.bestScore = 1234;
        writeFile(programConfigFile(), bytesOf(whole));
        // Seven bytes end inside the best score, which takes bytes 4 to 7, so this copy is cut in
        // the middle of a field.
        writeFile(perUserConfigFile(), bytesOf(GameConfig()).substr(0, 7));
    }
};

TEST_F(ShortPerUserCopy, GivesWayToTheWholeProgramFolderCopy)
{
    // The short copy holds only zeros for the score, so 1234 can come only from the whole one.
    EXPECT_EQ(game()->getConfig().bestScore, 1234u);
    // Start-up also repairs the short copy by writing the chosen record to both places.
    EXPECT_EQ(readFile(perUserConfigFile()), readFile(programConfigFile()));
}

}  // namespace
