#pragma once
// A program a test starts and leaves running beside it, with waits that end
// when something happens (a file written, the program's end) or at a limit
// that only guards against a hang, never by sleeping.
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace vorl::testkit {

class ChildProcess {
public:
    // Runs argv[0] (looked up on PATH) with argv; its standard output and
    // error go to outputFile (/dev/null when empty). extraFd, when not -1,
    // stays open in the child under its own number.
    ChildProcess(const std::vector<std::string>& argv, const std::string& outputFile = "", int extraFd = -1);
    // Kills the process (SIGKILL) when it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool running();
    void signal(int number);
    // Waits for the end, at most limitMs: the wait status, or -1 when it
    // still runs (it is killed then, so that nothing outlives the test).
    int awaitEnd(int limitMs);
    // Waits until done() holds, checking it whenever a file in folder
    // changes, at most limitMs or until the process ends: done()'s last
    // answer.
    bool awaitFiles(const std::string& folder, const std::function<bool()>& done, int limitMs);

private:
    pid_t pid_ = -1;
    int pidFd_ = -1;
    int status_ = -1;
};

// Whether a program of that name is on PATH.
bool onPath(const std::string& program);

}  // namespace vorl::testkit
