// The real program with the environment a player's or a tester's machine may
// hand it: an event record that is no file, standard streams nobody reads, a
// relative or odd program folder and per-user folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/TestSupport.h"

namespace {

using vorl::testkit::installProgramData;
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
        bool reader;   // a reader holds the pipe open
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
        const ProgramRun run = runProgram(dir, "0 clock fake\n20 close\n", "VORL_RECORD='" + c.target + "'", "timeout 20");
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
    const std::vector<std::string> environment = {
        "HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"), "VORL_PROGRAM_DIR=" + dir.path(),
        "VORL_SCRIPT=" + dir.file("script.txt"), "SDL_VIDEODRIVER=dummy", "SDL_RENDER_DRIVER=software",
        "SDL_AUDIODRIVER=dummy"};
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

}  // namespace
