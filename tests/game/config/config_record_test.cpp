// The 24-byte configuration record: its bytes, the reading of the two
// copies, the values it clamps and the high-score text it shows.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/config/ConfigWidgets.h"
#include "game/config/GameConfig.h"
#include "support/TestSupport.h"

namespace {

using vorl::testkit::TempDir;
using vorl::testkit::writeFile;

// Writes the record as upper-case hex pairs with a space between them, so that a failed comparison
// shows at once which byte differs.
std::string hex(const GameConfig::Bytes& bytes)
{
    std::string out;
    // Each "%02X " takes two digits, one space and the terminating null, which fills the four
    // bytes exactly. A longer format needs a larger buffer.
    char two[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X ", b);
        out += two;
    }
    // Drops the space after the last byte. This needs a non-empty string, which the fixed-size
    // record guarantees.
    out.pop_back();
    return out;
}

// The record as file contents: a string built from the iterator range, so the many zero bytes are
// kept and do not end it early.
std::string bytesOf(const GameConfig& config)
{
    const GameConfig::Bytes b = config.toBytes();
    return std::string(b.begin(), b.end());
}

TEST(ConfigRecord, TheDefaultsAreTheFirstRunsFile)
{
    // The non-zero defaults are volume 100 (0x64 at offset 1), tips on (offset 17), difficulty 1
    // (offset 19) and a best difficulty of 50 (0x32 at offset 20), a value that names no level.
    EXPECT_EQ(hex(GameConfig().toBytes()), "00 64 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 01 32 00 00 00");
}

// Pins the byte order and the offsets: 3725 is 0x0E8D and goes out as 8D 0E 00 00 from offset 4,
// and 754 is 0x02F2, so F2 02 00 00 from offset 8. The reserved fields get values of their own to
// show that they are written as well.
TEST(ConfigRecord, ABestScoreIsStoredLittleEndianWithItsSecondsAndDifficulty)
{
    GameConfig config;
    config.bestScore = 3725;
    config.bestTime = 754;
    config.difficulty = 3;
    config.bestDifficulty = 3;
    config.reserved12 = 0x01020304;
    config.reserved16 = 9;
    EXPECT_EQ(hex(config.toBytes()), "00 64 00 00 8D 0E 00 00 F2 02 00 00 04 03 02 01 09 01 00 03 03 00 00 00");
    GameConfig back;
    const GameConfig::Bytes bytes = config.toBytes();
    back.fromBytes(bytes.data(), bytes.size());
    // Comparing bytes instead of single fields also covers the reserved ones: a value that
    // fromBytes dropped would come back as its default and differ here.
    EXPECT_EQ(back.toBytes(), bytes);
}

// Six bytes end in the middle of the score at offsets 4 to 7. Fields beyond the end keep what the
// object held before the call, so a caller decides what a short file falls back to.
TEST(ConfigRecord, AShortRecordFillsOnlyTheFieldsItCovers)
{
    GameConfig config;
    config.bestScore = 0xAABBCCDD;
    const std::uint8_t bytes[] = {1, 50, 7, 0, 0x11, 0x22};
    config.fromBytes(bytes, sizeof bytes);
    EXPECT_EQ(config.fullScreen, 1);
    EXPECT_EQ(config.volume, 50);
    EXPECT_EQ(config.mazeNumber, 7);
    // In memory order the old score is DD CC BB AA; 11 and 22 replace the first two bytes.
    EXPECT_EQ(config.bestScore, 0xAABB2211u);  // the two bytes read, the upper two kept
    EXPECT_EQ(config.tips, 1);
    EXPECT_EQ(config.bestDifficulty, 50);
}

// The low five bits of progress hold the tip index and the upper three are flags. An index above
// 14 becomes 0 and the flags stay: 0xFF has index 31 and flags 0xE0, so 0xE0 is left. A difficulty
// outside 1 to 4 becomes 1, not the nearest limit, while a volume above 100 becomes 100.
TEST(ConfigRecord, ValuesTheGameCannotUseAreClamped)
{
    struct Case {
        std::uint8_t progress, difficulty, volume;
        std::uint8_t wantProgress, wantDifficulty, wantVolume;
    };
    // clang-format off
    const Case cases[] = {
        {0x0E, 4, 100, 0x0E, 4, 100},   // tip 14, Extreme, full volume: kept
        {0x0F, 0, 101, 0x00, 1, 100},   // tip 15 (the Puzzle row) is no next tip
        {0x1F, 5, 255, 0x00, 1, 100},
        {0xFF, 9, 0, 0xE0, 1, 0},       // the other progress bits stay
        {0xC3, 2, 80, 0xC3, 2, 80},
    };
    // clang-format on
    for (const Case& c : cases) {
        GameConfig config;
        config.progress = c.progress;
        config.difficulty = c.difficulty;
        config.volume = c.volume;
        config.clampValues();
        // The casts to int make a failure print a number; a uint8_t would be streamed as a
        // character.
        EXPECT_EQ(config.progress, c.wantProgress) << int(c.progress);
        EXPECT_EQ(config.difficulty, c.wantDifficulty) << int(c.difficulty);
        EXPECT_EQ(config.volume, c.wantVolume) << int(c.volume);
    }
}

// Past index 14 the index returns to 0 and bit 0x40 is set, with the other flags kept: 0x2E is
// index 14 with 0x20, and gives 0x20 + 0x40 = 0x60. With 0x40 already set the index goes on
// counting, so 0x40 gives 0x41 and 0x4E wraps to 0x40.
TEST(ConfigRecord, TheTipIndexRunsToFourteenThenEveryTipCountsAsShown)
{
    const std::uint8_t cases[][2] = {
        {0x00, 0x01}, {0x01, 0x02}, {0x0D, 0x0E}, {0x0E, 0x40}, {0x2E, 0x60}, {0xA9, 0xAA}, {0x4E, 0x40}, {0x40, 0x41},
    };
    for (const auto& c : cases) {
        GameConfig config;
        config.progress = c[0];
        config.advanceTip();
        EXPECT_EQ(config.progress, c[1]) << int(c[0]);
    }
}

// The score is padded to six digits and the seconds become minutes and seconds: 754 = 12 * 60 +
// 34. There is no hours part, so 3600 shows as 60:00.
TEST(ConfigRecord, TheHighScoreText)
{
    GameConfig hard;
    hard.bestScore = 3725;
    hard.bestTime = 754;
    hard.bestDifficulty = 3;
    EXPECT_EQ(highScoreText(hard), "LEVEL: HARD $nl$ SCORE: 003725 $nl$ TIME: 12:34");
    GameConfig unnamed = hard;
    // 50 is the default of a record that never had a difficulty stored; it reads as EASY. It does
    // not suppress the text, so the "no high score" message must depend on something else in the
    // record.
    unnamed.bestDifficulty = 50;
    unnamed.bestTime = 59;
    EXPECT_EQ(highScoreText(unnamed), "LEVEL: EASY $nl$ SCORE: 003725 $nl$ TIME: 00:59");
    GameConfig extreme = hard;
    extreme.bestDifficulty = 4;
    extreme.bestTime = 3600;
    EXPECT_EQ(highScoreText(extreme), "LEVEL: EXTREME $nl$ SCORE: 003725 $nl$ TIME: 60:00");
    EXPECT_EQ(highScoreText(GameConfig()), "You don't have a $nl$ high score recorded yet.");
}

// Which copy start-up takes.
TEST(ConfigFiles, ReadingTheCopies)
{
    GameConfig perUser;
    perUser.volume = 10;
    perUser.progress = 0x41;
    GameConfig program;
    program.volume = 20;
    program.difficulty = 3;
    GameConfig zeroDifficulty;
    zeroDifficulty.difficulty = 0;
    zeroDifficulty.volume = 30;

    // Marks a file that is not created at all. The empty string cannot serve for that, because it
    // stands for a file that exists with no bytes.
    const std::string none = "<none>";
    struct Case {
        const char* name;
        std::string perUserFile;
        std::string programFile;
        bool read;
        int volume;
        int difficulty;
    };
    // clang-format off
    const Case cases[] = {
        {"both: the per-user copy wins", bytesOf(perUser), bytesOf(program), true, 10, 1},
        {"only the program folder's", none, bytesOf(program), true, 20, 3},
        {"neither: the defaults stay", none, none, false, 100, 1},
        {"a short per-user copy gives way to a whole one", bytesOf(perUser).substr(0, 10), bytesOf(program), true,
         20, 3},
        {"an empty per-user copy gives way to a whole one", "", bytesOf(program), true, 20, 3},
        {"a short copy alone is taken over the defaults", bytesOf(program).substr(0, 2), none, true, 20, 1},
        {"two short copies: the per-user one", bytesOf(perUser).substr(0, 2), bytesOf(program).substr(0, 20), true,
         10, 1},
        {"a stored difficulty of 0 reads as 1", bytesOf(zeroDifficulty), none, true, 30, 1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that a copy written by an earlier one cannot be picked
        // up.
        TempDir dir;
        if (c.perUserFile != none) writeFile(dir.file("user.cfg"), c.perUserFile);
        if (c.programFile != none) writeFile(dir.file("config.cfg"), c.programFile);
        GameConfig config;
        // The result is false only where neither copy exists; a short copy still counts as read.
        // With two short copies the difficulty of 1 shows that they are not merged: the program's
        // 20 bytes would have reached offset 19 and brought its 3.
        EXPECT_EQ(readConfigFiles(dir.file("user.cfg"), dir.file("config.cfg"), config), c.read);
        EXPECT_EQ(config.volume, c.volume);
        EXPECT_EQ(config.difficulty, c.difficulty);
    }
}

// On POSIX systems a folder can often be opened for reading and fails only at the read itself, so
// a successful open does not prove that there is a copy. The other copy has to be used.
TEST(ConfigFiles, AFolderInPlaceOfACopyIsUnreadable)
{
    TempDir dir;
    std::filesystem::create_directories(dir.file("user.cfg"));
    GameConfig program;
    program.volume = 20;
    writeFile(dir.file("config.cfg"), bytesOf(program));
    GameConfig config;
    EXPECT_TRUE(readConfigFiles(dir.file("user.cfg"), dir.file("config.cfg"), config));
    EXPECT_EQ(config.volume, 20);
}

// A per-user copy that the saves could not reach any more: config.cfg has
// the newer settings.
TEST(ConfigFiles, APerUserCopyLeftBehindByTheSavesGivesWayToTheNewerOne)
{
    namespace fs = std::filesystem;
    GameConfig older;
    older.volume = 10;
    GameConfig newer;
    newer.volume = 20;
    struct Case {
        const char* what;
        bool perUserOlder;
        bool perUserWritable;
        bool same;
        int volume;
    };
    // clang-format off
    const Case cases[] = {
        {"older and not writable: left behind", true, false, false, 20},
        {"older but writable: the per-user copy, as always", true, true, false, 10},
        {"not writable but newer: the per-user copy", false, false, false, 10},
        {"not writable, older, but the same bytes", true, false, true, 10},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string perUser = dir.file("user/wdr_config.cfg");
        const std::string program = dir.file("config.cfg");
        writeFile(perUser, bytesOf(older));
        writeFile(program, bytesOf(c.same ? older : newer));
        // An hour apart, one way or the other.
        const timeval early[2] = {{1700000000, 0}, {1700000000, 0}};
        const timeval late[2] = {{1700003600, 0}, {1700003600, 0}};
        // The times are set after both writes, since writing a file renews its modification time.
        ASSERT_EQ(utimes(perUser.c_str(), c.perUserOlder ? early : late), 0);
        ASSERT_EQ(utimes(program.c_str(), c.perUserOlder ? late : early), 0);
        if (!c.perUserWritable) {
            // Both the file and its folder lose write permission, as the note reports on each of
            // them. 0555 keeps the folder searchable, so the copy can still be read.
            fs::permissions(perUser, fs::perms(0444));
            fs::permissions(dir.file("user"), fs::perms(0555));
        }
        GameConfig config;
        std::vector<std::string> notes;
        {
            // Permission bits do not hold root back, so the read must run as a plain user for the
            // write checks to mean anything. The braces end that before the permissions are
            // restored.
            const vorl::testkit::AsPlainUser plain;
            ASSERT_TRUE(plain.active());
            EXPECT_TRUE(readConfigFiles(perUser, program, config, &notes));
        }
        // Files can be removed only from a folder that is writable, so the tree could not be
        // cleared while this one stays at 0555.
        fs::permissions(dir.file("user"), fs::perms::owner_all);
        EXPECT_EQ(config.volume, c.volume);
        if (c.volume == 20) {
            ASSERT_EQ(notes.size(), 1u);
            EXPECT_EQ(notes[0], perUser + " is older than " + program + " and cannot be written (neither its folder " +
                                    dir.file("user/") +
                                    " (Permission denied) nor the file itself (Permission denied) can be written): "
                                    "the settings are read from " +
                                    program + ".");
        } else {
            // The streamed part is evaluated only on failure, when there is at least one note, so
            // front() is not called on an empty vector.
            EXPECT_TRUE(notes.empty()) << notes.front();
        }
    }
}

TEST(ConfigFiles, APipeInPlaceOfACopyIsPassedOverWithANote)
{
    TempDir dir;
    // Opening a pipe for reading normally blocks until a writer comes, and none does here: a
    // reader that opened it without checking the file type first would hang.
    ASSERT_EQ(mkfifo(dir.file("user.cfg").c_str(), 0644), 0);
    GameConfig program;
    program.volume = 20;
    writeFile(dir.file("config.cfg"), bytesOf(program));
    GameConfig config;
    std::vector<std::string> notes;
    EXPECT_TRUE(readConfigFiles(dir.file("user.cfg"), dir.file("config.cfg"), config, &notes));
    EXPECT_EQ(config.volume, 20);
    EXPECT_EQ(notes, std::vector<std::string>{dir.file("user.cfg") + " is not read: it is not a regular file."});
}

}  // namespace
