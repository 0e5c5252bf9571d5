/*
 * Starts a program with fork and exec and lets a test wait on it with poll. The constructor keeps
 * a pidfd beside the pid; it turns readable when the child ends, so one poll can watch both the
 * child and an inotify folder. A status_ of -1 means the child has not been reaped yet, and
 * signals are sent only after running() has checked that.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace vorl::testkit {

namespace {

int remainingMs(std::chrono::steady_clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

bool onPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t from = 0;
    // "/usr/bin:/bin" has 13 characters: the pieces are 0 to 8 and 9 to 13, then from becomes 14
    // and the loop ends. Empty pieces are skipped by to > from.
    while (from <= folders.size()) {
        const std::size_t to = std::min(folders.find(':', from), folders.size());
        const std::string file = folders.substr(from, to - from) + "/" + program;
        if (to > from && access(file.c_str(), X_OK) == 0) return true;
        from = to + 1;
    }
    return false;
}

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile, int extraFd)
{
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const std::string output = outputFile.empty() ? "/dev/null" : outputFile;
    pid_ = fork();
    if (pid_ == 0) {
        // The test's own dispositions and mask are not the program's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Ignored signals stay ignored across exec, as does the blocked mask, so both are reset
        // before it.
        for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) std::signal(number, SIG_DFL);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != extraFd) close(fd);
        execvp(args[0], args.data());
        // Reached only when execvp fails. _exit keeps the child from running the test's exit
        // handlers or flushing its copied output buffers.
        _exit(127);
    }
    if (pid_ > 0) pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        kill(pid_, SIGKILL);
        awaitEnd(10000);
    }
    if (pidFd_ >= 0) close(pidFd_);
}

bool ChildProcess::running()
{
    // A reaped pid may be given to another process, so it is not asked about again.
    if (pid_ <= 0 || status_ != -1) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
        return false;
    }
    return true;
}

void ChildProcess::signal(int number)
{
    if (running()) kill(pid_, number);
}

int ChildProcess::awaitEnd(int limitMs)
{
    if (pid_ <= 0) return -1;
    if (status_ == -1 && pidFd_ >= 0) {
        pollfd p{pidFd_, POLLIN, 0};
        while (poll(&p, 1, limitMs) < 0 && errno == EINTR) {}
    }
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = status;
        return -1;
    }
    return status_;
}

bool ChildProcess::awaitFiles(const std::string& folder, const std::function<bool()>& done, int limitMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0) return done();
    inotify_add_watch(watch, folder.c_str(), IN_MODIFY | IN_CREATE | IN_CLOSE_WRITE | IN_MOVED_TO);
    // The first check comes after the watch is set, so a change between the two still wakes the
    // poll.
    bool answer = done();
    while (!answer && running() && remainingMs(end) > 0) {
        pollfd p[2] = {{watch, POLLIN, 0}, {pidFd_, POLLIN, 0}};
        if (poll(p, pidFd_ >= 0 ? 2 : 1, remainingMs(end)) < 0 && errno != EINTR) break;
        char events[4096];
        // Empties the non-blocking queue until read fails; events left in it would make the next
        // poll return at once.
        while (read(watch, events, sizeof events) > 0) {}
        answer = done();
    }
    close(watch);
    return answer;
}

}  // namespace vorl::testkit
