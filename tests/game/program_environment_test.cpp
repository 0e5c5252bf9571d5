// The real program with the environment a player's or a tester's machine may
// hand it: an event record that is no file, standard streams nobody reads, a
// relative or odd program folder and per-user folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TestSupport.h"

namespace {

using vorl::testkit::ProgramRun;
using vorl::testkit::readFile;
using vorl::testkit::runProgram;
using vorl::testkit::TempDir;

TEST(ProgramEnvironment, ARecordTargetThatIsNoRegularFileStopsTheStartNamingIt)
{
    TempDir dir;
    const std::string fifo = dir.file("record.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(dir.file("folder"));
    struct Case {
        std::string target;
        bool reader;  // a reader holds the pipe open
        std::string why;
    };
    const Case cases[] = {
        {fifo, false, "it is not a regular file"},
        {fifo, true, "it is not a regular file"},
        {"/dev/null", false, "it is not a regular file"},
        {dir.file("folder"), false, "it is a folder, not a regular file"},
        {dir.file("missing/record.txt"), false, "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        const int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        const ProgramRun run =
            runProgram(dir, "0 clock fake\n20 close\n", "VORL_RECORD='" + c.target + "'", "timeout 20");
        if (reader >= 0) close(reader);
        EXPECT_EQ(run.status, 2);
        const std::string out = readFile(dir.file("out.txt"));
        EXPECT_NE(out.find(c.target + ": cannot be written as the event record: " + c.why), std::string::npos) << out;
        EXPECT_TRUE(run.log.empty()) << "the game started anyway";
    }
}

// A reader of the program's output that has gone: what the program writes
// there is lost, and it goes on to its own end (here: a script it refuses).
TEST(ProgramEnvironment, OutputNobodyReadsDoesNotEndTheProgramBySignal)
{
    TempDir dir;
    vorl::testkit::writeFile(dir.file("script.txt"), "0 fly away\n");
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    close(pipeEnds[0]);
    const std::string program = std::string(VORL_TEST_BUILD_DIR) + "/wendrath";
    // clang-format off
    const std::vector<std::string> environment = {
        "HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"), "VORL_PROGRAM_DIR=" + dir.path(),
        "VORL_SCRIPT=" + dir.file("script.txt"), "SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software",
        "SDL_AUDIODRIVER=dummy"};
    // clang-format on
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As a shell starts it, whatever this test program does with the signal.
        signal(SIGPIPE, SIG_DFL);
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The program started from `start` with these folders as given, every other
// variable as a scripted headless run has it; the exit status.
int runFrom(const std::string& start, const std::string& programDir, const std::string& home,
            const std::string& xdgDataHome, const std::string& script)
{
    const std::string command =
        "cd '" + start + "' && env HOME='" + home + "' XDG_DATA_HOME='" + xdgDataHome + "' VORL_PROGRAM_DIR='" +
        programDir + "' VORL_SCRIPT='" + script +
        "' SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy timeout 120 '" + VORL_TEST_BUILD_DIR +
        "/wendrath' > '" + start + "/out.txt' 2>&1";
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A program folder given relative, with a backslash in its name, and a
// per-user folder given relative or with a backslash: the game finds its data
// and its log where they are, and the per-user copy goes where the XDG rules
// put it, never below the folder the game was started from.
TEST(ProgramEnvironment, RelativeAndBackslashedFoldersAreUsedAsTheyAreNamed)
{
    struct Case {
        const char* what;
        const char* programDir;   // relative to the start folder
        const char* xdg;          // relative, or below the start folder when it begins with '/'
        const char* perUserCopy;  // relative to the start folder
    };
    // clang-format off
    const Case cases[] = {
        {"relative", "r1", "relative/share", "home/.local/share/Wendrath/wdr_config.cfg"},
        {"backslashes", "back\\slash", "/x\\dg", "x\\dg/Wendrath/wdr_config.cfg"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir start;
        const std::string program = start.file(c.programDir);
        std::filesystem::create_directories(program);
        const std::string copy = "cp -r '" + std::string(VORL_TEST_BUILD_DIR) + "/data' '" + program + "/'";
        ASSERT_EQ(std::system(copy.c_str()), 0);
        vorl::testkit::writeFile(start.file("script.txt"), "0 clock fake\n30 screenshot menu.png\n40 close\n");
        const std::string xdg = c.xdg[0] == '/' ? start.path() + c.xdg : c.xdg;
        const int status = runFrom(start.path(), c.programDir, start.file("home"), xdg, start.file("script.txt"));
        EXPECT_EQ(status, 0) << readFile(start.file("out.txt"));

        const std::string log = program + "/VORL.log.html";
        ASSERT_TRUE(vorl::testkit::fileExists(log)) << readFile(start.file("out.txt"));
        for (const std::string& entry : vorl::testkit::logEntries(readFile(log)))
            EXPECT_TRUE(entry.rfind("3:", 0) == 0 || entry.rfind("2:", 0) == 0) << entry;
        EXPECT_EQ(readFile(program + "/config.cfg").size(), 24u);
        EXPECT_EQ(readFile(start.file(c.perUserCopy)), readFile(program + "/config.cfg"));
        EXPECT_FALSE(std::filesystem::exists(start.file("relative")));
        EXPECT_FALSE(std::filesystem::exists(start.file("x/dg")));
        // The main menu is up: its frame is far from a cleared one.
        EXPECT_GT(readFile(start.file("menu.png")).size(), 100u * 1024u);
    }
}

}  // namespace
