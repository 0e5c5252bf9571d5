// The player's files as a careful user's machine treats them: copies that
// cannot take a save, pipes where files should be, a second copy of the game
// in the same folder, and what a killed save leaves. The real program, run
// headless with a script, and the files it leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Logger.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
namespace fs = std::filesystem;
using vorl::Vector2;

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The text with every {NAME} of the table replaced.
std::string filled(std::string text, const std::map<std::string, std::string>& values)
{
    for (const auto& [name, value] : values)
        for (std::size_t at = text.find("{" + name + "}"); at != std::string::npos;
             at = text.find("{" + name + "}", at + value.size()))
            text.replace(at, name.size() + 2, value);
    return text;
}

// As root, the program runs without the capabilities that let it read and
// write every file, as another user would; "" when that cannot be done.
std::string plainUserLauncher(bool& ok)
{
    ok = true;
    if (geteuid() != 0) return "";
    const std::string launcher = "setpriv --bounding-set=-dac_override,-dac_read_search,-fowner";
    ok = std::system((launcher + " true > /dev/null 2>&1").c_str()) == 0;
    return launcher;
}

// The game in process gives the places of the buttons the scripts click.
class SavesProgram : public GameTest {
protected:
    void beforeStart() override
    {
        GameConfig config;
        config.progress = GameConfig::kTutorialDone;
        storeConfig(config);
    }
    void takePlaces(std::initializer_list<const char*> names)
    {
        for (const char* name : names) at[name] = centreOf(name);
        vorl::Singleton<Game>::destroy();
        plat::test::reset();
    }
    std::map<std::string, Vector2> at;
};

// The per-user copy of the settings cannot take a save: the change goes to
// config.cfg, the failure is in the log, and the next start does not bring
// the old settings back from the per-user copy.
TEST_F(SavesProgram, APerUserCopyThatCannotTakeASaveBringsNoOldSettingsBack)
{
    takePlaces({"mm/options", "options/fullscreen", "mm/play"});
    bool asPlainUser = false;
    const std::string plain = plainUserLauncher(asPlainUser);
    if (!asPlainUser) GTEST_SKIP() << "no setpriv to run the program as a plain user";
    // A private mount of a small disk, where one can be made.
    const bool mounts = std::system("unshare -m sh -c 'mount -t tmpfs probe /tmp' > /dev/null 2>&1") == 0;

    struct Case {
        const char* what;
        // Makes the per-user folder W unwritable; gives the launcher of the run
        // that toggles full screen and of the start after it.
        std::function<std::string(const TempDir&, const std::string& W)> make;
        std::string launcherAfter;
        bool needsMount;
        const char* warning;  // of the run that toggles; {W}: the per-user folder, {PROGRAM}: config.cfg
    };
    // clang-format off
    const Case cases[] = {
        {"the folder and the copy belong to someone else",
         [&](const TempDir&, const std::string& W) {
             // As root: another user's, with the modes such a copy has; else
             // this user's without the right to write them.
             const bool root = geteuid() == 0;
             if (root) {
                 EXPECT_EQ(chown(W.c_str(), 65534, 65534), 0);
                 EXPECT_EQ(chown((W + "/wdr_config.cfg").c_str(), 65534, 65534), 0);
             }
             fs::permissions(W + "/wdr_config.cfg", fs::perms(root ? 0644 : 0444));
             fs::permissions(W, fs::perms(root ? 0755 : 0555));
             return plain;
         },
         plain, false,
         "1:The settings could not be saved to {W}/wdr_config.cfg: neither its folder {W}/ (Permission denied) nor "
         "the file itself (Permission denied) can be written."},
        {"the folder is on a full disk",
         [&](const TempDir& d, const std::string& W) {
             // A disk of 16 KiB of its own for the per-user folder, filled up,
             // for the run; what is on it afterwards is kept in the folder.
             writeFile(d.file("full-disk.sh"),
                       "W='" + W + "'; K='" + d.file("kept") +
                           "'\n"
                           "mkdir -p \"$K\" && cp -a \"$W/.\" \"$K/\" && mount -t tmpfs -o size=16k full \"$W\" || exit 99\n"
                           "cp -a \"$K/.\" \"$W/\"; dd if=/dev/zero of=\"$W/fill\" bs=1024 2>/dev/null\n"
                           "\"$@\"; status=$?\n"
                           "rm -f \"$W/fill\"; rm -rf \"$K\"; mkdir \"$K\"; cp -a \"$W/.\" \"$K/\"\n"
                           "umount \"$W\" && rm -rf \"$W\" && mv \"$K\" \"$W\"\n"
                           "exit $status\n");
             return "unshare -m sh '" + d.file("full-disk.sh") + "'";
         },
         "", true,
         "1:The settings could not be saved to {W}/wdr_config.cfg: it could not be written whole (No space left on "
         "device); the older copy there was removed, so the next start reads {PROGRAM}."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsMount && !mounts) {
            std::printf("skipped: %s (no mount namespace to make a full disk in)\n", c.what);
            continue;
        }
        TempDir dir;
        installProgramData(dir);
        const std::string W = dir.file("xdg/Wendrath");
        const std::string program = dir.file("config.cfg");
        GameConfig ready;
        ready.progress = GameConfig::kTutorialDone;
        writeFile(program, bytesOf(ready));
        writeFile(W + "/wdr_config.cfg", bytesOf(ready));
        const std::string launcher = c.make(dir, W);

        Script toggle;
        toggle.at(0).step("clock fake");
        toggle.at(10)
            .click(at["mm/options"])
            .click(at["options/fullscreen"])
            .click(at["mm/play"])
            .wait(5)
            .step("close");
        const ProgramRun run = runProgram(dir, toggle.text(), "", launcher);
        ASSERT_EQ(run.status, 0) << readFile(dir.file("out.txt"));
        const std::string warning = filled(c.warning, {{"W", W}, {"PROGRAM", program}});
        EXPECT_TRUE(contains(vorl::testkit::logEntries(run.log), warning)) << warning;
        ASSERT_EQ(readFile(program).size(), 24u);
        EXPECT_EQ(readFile(program)[0], 1) << "full screen did not reach config.cfg";

        const ProgramRun next = runProgram(dir, "0 clock fake\n2 close\n", "", c.launcherAfter);
        ASSERT_EQ(next.status, 0) << readFile(dir.file("out.txt"));
        EXPECT_EQ(readFile(program)[0], 1) << "the next start brought the old settings back";
        fs::permissions(W, fs::perms::owner_all);
    }
}

// A pipe where the game opens a file of its own would block it for ever:
// it is skipped, or refused at start, and said.
TEST_F(SavesProgram, APipeInPlaceOfAFileIsSkippedOrRefusedWithoutWaiting)
{
    takePlaces({"mm/play", "pm/normalmode"});
    struct Case {
        const char* pipe;  // in the program folder
        bool perUserCopy;  // a whole per-user copy beside it
        int status;
        std::string line;  // of the log; or, for status 1, of the output. {DIR}: the program folder
    };
    // clang-format off
    const Case cases[] = {
        {"xdg/Wendrath/wdr_config.cfg", false, 0, "1:{DIR}/xdg/Wendrath/wdr_config.cfg is not read: it is not a regular file."},
        {"config.cfg", false, 0, "1:{DIR}/config.cfg is not read: it is not a regular file."},
        {"data/mazes/save.maze.xml", true, 0, "1:{DIR}/data\\mazes\\save.maze.xml is not read: it is not a regular file."},
        {"VORL.log.html", true, 1,
         "Wendrath: Trying to log a message to a null (probably could not be opened) file: {DIR}/VORL.log.html cannot be "
         "opened for writing (it is not a regular file)."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pipe);
        TempDir dir;
        installProgramData(dir);
        GameConfig ready;
        ready.progress = GameConfig::kTutorialDone;
        if (std::string(c.pipe) != "config.cfg") writeFile(dir.file("config.cfg"), bytesOf(ready));
        if (c.perUserCopy) writeFile(dir.file("xdg/Wendrath/wdr_config.cfg"), bytesOf(ready));
        fs::create_directories(fs::path(dir.file(c.pipe)).parent_path());
        ASSERT_EQ(mkfifo(dir.file(c.pipe).c_str(), 0644), 0);
        // Normal play asks whether there is a maze to continue.
        Script script;
        script.at(0).step("clock fake");
        script.at(10).click(at["mm/play"]).click(at["pm/normalmode"]).wait(5).step("close");
        const std::string record = dir.file("record.txt");
        // A run that blocks is stopped, and fails here.
        const ProgramRun run = runProgram(dir, script.text(), "VORL_RECORD='" + record + "'", "timeout 20");
        const std::string line = filled(c.line, {{"DIR", dir.path()}});
        EXPECT_EQ(run.status, c.status) << readFile(dir.file("out.txt"));
        if (c.status == 0) {
            EXPECT_TRUE(contains(vorl::testkit::logEntries(run.log), line)) << line;
            // Played on: with no maze to continue, a new one's difficulty
            // (without the settings, the tutorial first).
            EXPECT_TRUE(contains(recordLines(record),
                                 std::string(c.pipe) == "config.cfg" ? "show Tutorial" : "show DifficultyMenu"))
                << readFile(record);
        } else {
            EXPECT_NE(readFile(dir.file("out.txt")).find(line), std::string::npos) << readFile(dir.file("out.txt"));
        }
    }
}

// A second copy started in the folder of a running one: it stops at once,
// saying why, and the first one's log goes on as it was.
TEST(SecondCopy, StopsAtOnceAndLeavesTheFirstOnesLogAlone)
{
    TempDir dir;
    installProgramData(dir);
    // The first copy: this process, with the log of the folder open.
    startHeadless(dir.path());
    vorl::Logger first;
    first.init();
    vorl::Logger::log("the first copy at work", 3);
    const ProgramRun second = runProgram(dir, "0 clock fake\n60 close\n");
    EXPECT_EQ(second.status, 1);
    const std::string message = "Another copy of the program is already running from the folder " + dir.path() +
                                "/ (its log is in use): only one copy can run from a folder at a time.";
    EXPECT_NE(readFile(dir.file("out.txt")).find("Wendrath: " + message), std::string::npos)
        << readFile(dir.file("out.txt"));
    vorl::Logger::log("the first copy goes on", 3);
    first.release();
    plat::test::reset();
    const std::string log = readFile(dir.file("VORL.log.html"));
    EXPECT_EQ(log.rfind("<html>\n", 0), 0u);
    EXPECT_EQ(log.find("<html>", 1), std::string::npos) << "a second head";
    const std::vector<std::string> entries = logEntries(log);
    EXPECT_EQ(entries, (std::vector<std::string>{"3:New Logger Registered", "3:the first copy at work",
                                                 "3:the first copy goes on", "3:Logger Released"}));
    // Nothing of the second copy's was written beside it.
    EXPECT_FALSE(fileExists(dir.file("config.cfg")));
}

// What saves killed before their rename left: start-up takes away the
// game's own temporaries whose save is over, and nothing else.
TEST(SaveTemporaries, TheStartRemovesThoseOfSavesCutShort)
{
    TempDir dir;
    installProgramData(dir);
    const std::string mark = plat::kTemporaryMark;
    const std::vector<std::string> stale = {dir.file("config.cfg") + mark + "31FkMw",
                                            dir.file("xdg/Wendrath/wdr_config.cfg") + mark + "MJFs94",
                                            dir.file("data/mazes/save.maze.xml") + mark + "Xwyzn1"};
    for (const std::string& file : stale) writeFile(file, "a whole copy that was never renamed");
    const std::vector<std::string> kept = {dir.file("config.cfg.backup"), dir.file("config.cfg.31FkMw"),
                                           dir.file("config.cfg") + mark + "live01"};
    for (const std::string& file : kept) writeFile(file, "not the game's to take");
    // A save of another process under way, in the per-user folder they share.
    const int live = open(kept.back().c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(flock(live, LOCK_EX), 0);
    const ProgramRun run = runProgram(dir, "0 clock fake\n2 close\n");
    close(live);
    ASSERT_EQ(run.status, 0) << readFile(dir.file("out.txt"));
    const std::vector<std::string> entries = logEntries(run.log);
    for (const std::string& file : stale) {
        EXPECT_FALSE(fileExists(file)) << file;
        EXPECT_TRUE(contains(entries, "3:Removed " + file + ", left by a save that was cut short")) << file;
    }
    for (const std::string& file : kept) EXPECT_TRUE(fileExists(file)) << file;
}

}  // namespace
