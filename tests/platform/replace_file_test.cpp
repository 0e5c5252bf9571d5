// A file replaced as a whole: what the configuration copies and the maze save
// are written with. The old file stays whole until the new one is complete.
// Also the files that must be regular files, and the log held by one process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "PlatformTestSupport.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

namespace fs = std::filesystem;

using vorl::testkit::readFile;

// Names in the folder besides the file itself.
int othersIn(const TempDir& dir, const std::string& name)
{
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) n += entry.path().filename() != name ? 1 : 0;
    return n;
}

TEST(ReplaceFile, ANewFileTakesThePlaceOfTheOldOneInsteadOfRewritingIt)
{
    TempDir dir;
    const std::string path = dir.file("config.cfg");
    writeFile(path, "old bytes");
    // A second name for the old file: rewriting the file in place would change
    // what it reads too.
    const std::string second = dir.file("second-name");
    fs::create_hard_link(path, second);
    ASSERT_TRUE(plat::replaceFile(path, "new", 3));
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(readFile(second), "old bytes");
    fs::remove(second);
    EXPECT_EQ(othersIn(dir, "config.cfg"), 0);
}

TEST(ReplaceFile, AFileThatCannotBeWrittenWholeLeavesTheOldOneAsItWas)
{
    TempDir dir;
    const std::string path = dir.file("config.cfg");
    writeFile(path, "old bytes");
    // A full disk, as the process sees it: no file may grow past 8 bytes.
    bool replaced = true;
    {
        const vorl::testkit::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        const std::string bigger(24, 'x');
        replaced = static_cast<bool>(plat::replaceFile(path, bigger.data(), bigger.size()));
    }
    EXPECT_FALSE(replaced);
    EXPECT_EQ(readFile(path), "old bytes");
    EXPECT_EQ(othersIn(dir, "config.cfg"), 0);
}

TEST(ReplaceFile, AFolderThatIsNotThereIsAFailureWithNothingWritten)
{
    TempDir dir;
    EXPECT_FALSE(plat::replaceFile(dir.file("missing/config.cfg"), "new", 3));
    EXPECT_FALSE(fs::exists(dir.file("missing")));
}

}  // namespace

namespace {

namespace fs = std::filesystem;

fs::perms modeOf(const std::string& path) { return fs::status(path).permissions() & fs::perms::mask; }

TEST(ReplaceFile, TheNewFileKeepsThePermissionsOfTheOneItReplaces)
{
    const mode_t mask = umask(0);
    umask(mask);
    struct Case {
        const char* what;
        bool there;
        fs::perms mode;
        fs::perms expected;
    };
    const Case cases[] = {
        {"a private copy", true, fs::perms(0600), fs::perms(0600)},
        {"a copy its group reads", true, fs::perms(0640), fs::perms(0640)},
        {"a read-only copy", true, fs::perms(0444), fs::perms(0444)},
        {"a first save", false, fs::perms(0), fs::perms(0666 & ~mask)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.file("wdr_config.cfg");
        if (c.there) {
            writeFile(path, "old bytes");
            fs::permissions(path, c.mode);
        }
        ASSERT_TRUE(plat::replaceFile(path, "new", 3));
        EXPECT_EQ(readFile(path), "new");
        EXPECT_EQ(modeOf(path), c.expected);
    }
}

// A folder that takes no new file: the program folder of a system-wide
// install, say, with a file in it that the player may write.
class ClosedFolder : public ::testing::Test {
protected:
    void TearDown() override { fs::permissions(dir.path(), fs::perms::owner_all); }
    void close() { fs::permissions(dir.path(), fs::perms(0555)); }
    TempDir dir;
    const std::string path = dir.file("config.cfg");
};

TEST_F(ClosedFolder, AFileThatMayBeWrittenIsWrittenInPlace)
{
    writeFile(path, "old bytes, longer than the new");
    fs::permissions(path, fs::perms(0666));
    close();
    const vorl::testkit::AsPlainUser plain;
    ASSERT_TRUE(plain.active());
    const plat::FileWrite written = plat::replaceFile(path, "new bytes", 9);
    EXPECT_EQ(written.result, plat::FileWrite::WRITTEN_IN_PLACE) << written.problem;
    EXPECT_EQ(readFile(path), "new bytes");
    EXPECT_EQ(othersIn(dir, "config.cfg"), 0);
}

TEST_F(ClosedFolder, AWriteInPlaceThatBreaksOffPutsTheOldBytesBack)
{
    writeFile(path, "old bytes");
    fs::permissions(path, fs::perms(0666));
    close();
    const vorl::testkit::AsPlainUser plain;
    ASSERT_TRUE(plain.active());
    plat::FileWrite written;
    {
        const vorl::testkit::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.active());
        const std::string bigger(24, 'x');
        written = plat::replaceFile(path, bigger.data(), bigger.size());
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(written.cause, plat::FileWrite::WRITING);
    EXPECT_EQ(written.problem, "it could not be written whole (File too large)");
    EXPECT_TRUE(written.oldKept);
    EXPECT_EQ(readFile(path), "old bytes");
}

TEST_F(ClosedFolder, WhatStandsInTheWayIsNamed)
{
    const std::string folder = dir.path() + "/";
    struct Case {
        const char* what;
        std::function<void()> make;
        plat::FileWrite::Cause cause;
        std::string problem;
    };
    // clang-format off
    const Case cases[] = {
        {"a file that may not be written either",
         [&] {
             writeFile(path, "old bytes");
             fs::permissions(path, fs::perms(0444));
         },
         plat::FileWrite::FILE_PERMISSION,
         "neither its folder " + folder + " (Permission denied) nor the file itself (Permission denied) can be written"},
        {"no file to write over", [] {}, plat::FileWrite::FOLDER,
         "its folder " + folder + " cannot be written (Permission denied)"},
        {"a folder in the file's place", [&] { fs::create_directory(path); }, plat::FileWrite::NOT_A_FILE,
         "it is a folder, not a file"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::permissions(dir.path(), fs::perms::owner_all);
        fs::remove_all(path);
        c.make();
        close();
        const vorl::testkit::AsPlainUser plain;
        ASSERT_TRUE(plain.active());
        const plat::FileWrite written = plat::replaceFile(path, "new", 3);
        EXPECT_FALSE(written);
        EXPECT_EQ(written.cause, c.cause);
        EXPECT_EQ(written.problem, c.problem);
        EXPECT_TRUE(written.oldKept);
    }
    fs::permissions(dir.path(), fs::perms::owner_all);
    const plat::FileWrite nowhere = plat::replaceFile(dir.file("missing/config.cfg"), "new", 3);
    EXPECT_EQ(nowhere.cause, plat::FileWrite::FOLDER);
    EXPECT_EQ(nowhere.problem, "its folder " + dir.file("missing/") + " is missing");
}

// What a save killed before its rename leaves, and what start-up takes away.
TEST(SaveTemporaries, OnlyThoseWhoseSaveIsOverAreRemoved)
{
    TempDir dir;
    const std::string path = dir.file("config.cfg");
    const std::string mark = plat::kTemporaryMark;
    writeFile(path, "the file");
    writeFile(path + mark + "31FkMw", "left by a killed save");
    writeFile(dir.file("wdr_config.cfg") + mark + "MJFs94", "another file's");
    // Not the game's own: a copy the player made, and names of another shape.
    writeFile(path + ".backup", "the player's");
    writeFile(path + mark + "abc", "too short");
    writeFile(path + ".31FkMw", "an older program's, or the player's");
    // A save under way holds its temporary locked.
    const std::string live = path + mark + "Xwyzn1";
    writeFile(live, "being written");
    const int fd = open(live.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // A folder of that name is not a file to remove.
    fs::create_directory(path + mark + "folder");

    EXPECT_EQ(plat::removeStaleTemporaries(path), std::vector<std::string>{path + mark + "31FkMw"});
    close(fd);
    for (const char* kept :
         {"config.cfg", "config.cfg.backup", "config.cfg.31FkMw", "config.cfg.wendrath-save-abc",
          "config.cfg.wendrath-save-Xwyzn1", "config.cfg.wendrath-save-folder", "wdr_config.cfg.wendrath-save-MJFs94"})
        EXPECT_TRUE(fs::exists(dir.file(kept))) << kept;
    EXPECT_FALSE(fs::exists(path + mark + "31FkMw"));
    // Once its writer has let go, the last one goes too.
    EXPECT_EQ(plat::removeStaleTemporaries(path), std::vector<std::string>{live});
    EXPECT_EQ(plat::removeStaleTemporaries(dir.file("wdr_config.cfg")),
              std::vector<std::string>{dir.file("wdr_config.cfg") + mark + "MJFs94"});
}

TEST(RegularFiles, APipeOrAFolderIsRefusedWithoutWaiting)
{
    TempDir dir;
    const std::string pipe = dir.file("save.maze.xml");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    fs::create_directory(dir.file("folder"));
    writeFile(dir.file("file"), "bytes");
    struct Case {
        std::string path;
        bool opens;
        bool missing;
        std::string problem;
    };
    // clang-format off
    const Case cases[] = {
        {pipe, false, false, "it is not a regular file"},
        {dir.file("folder"), false, false, "it is a folder, not a regular file"},
        {dir.file("nothing"), false, true, "it cannot be found (No such file or directory)"},
        {dir.file("file"), true, false, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const plat::OpenedFile opened = plat::openRegularFile(c.path);
        EXPECT_EQ(opened.file != nullptr, c.opens);
        EXPECT_EQ(opened.missing, c.missing);
        EXPECT_EQ(opened.problem, c.problem);
        if (opened.file != nullptr) {
            EXPECT_EQ(opened.size, 5u);
            std::fclose(opened.file);
        }
    }
    // Nor is a pipe taken for writing a locked file.
    std::string problem;
    bool busy = true;
    EXPECT_EQ(plat::openLockedForWriting(pipe, problem, busy).file, nullptr);
    EXPECT_EQ(problem, "cannot be opened for writing (it is not a regular file)");
    EXPECT_FALSE(busy);
}

TEST(LockedFiles, ASecondOpenerIsTurnedAwayAndEmptiesNothing)
{
    TempDir dir;
    const std::string path = dir.file("VORL.log.html");
    std::string problem;
    bool busy = false;
    plat::LockedFile first = plat::openLockedForWriting(path, problem, busy);
    ASSERT_NE(first.file, nullptr) << problem;
    std::fputs("the first one's lines", first.file);
    std::fflush(first.file);
    EXPECT_EQ(plat::openLockedForWriting(path, problem, busy).file, nullptr);
    EXPECT_TRUE(busy);
    EXPECT_EQ(problem, "is in use by another process");
    EXPECT_EQ(readFile(path), "the first one's lines");
    plat::closeLocked(first);
    // Let go: the next opener takes it, emptied.
    plat::LockedFile next = plat::openLockedForWriting(path, problem, busy);
    ASSERT_NE(next.file, nullptr) << problem;
    EXPECT_FALSE(busy);
    EXPECT_EQ(readFile(path), "");
    plat::closeLocked(next);
}

// The game hands its log to the programs it starts as their standard error
// stream (a browser may run on long after the game): the lock is not theirs.
TEST(LockedFiles, AProgramHandedTheStreamDoesNotHoldTheFile)
{
    TempDir dir;
    const std::string path = dir.file("VORL.log.html");
    std::string problem;
    bool busy = false;
    plat::LockedFile log = plat::openLockedForWriting(path, problem, busy);
    ASSERT_NE(log.file, nullptr) << problem;
    // cat, with the stream as its standard error, runs until its input ends.
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fileno(log.file), 2);
    posix_spawn_file_actions_addclose(&actions, input[1]);
    pid_t child = -1;
    char cat[] = "cat";
    char* argv[] = {cat, nullptr};
    ASSERT_EQ(posix_spawnp(&child, "cat", &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    plat::closeLocked(log);

    plat::LockedFile again = plat::openLockedForWriting(path, problem, busy);
    EXPECT_NE(again.file, nullptr) << problem;
    plat::closeLocked(again);
    close(input[1]);
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace
