// Web pages through the system's opener, xdg-open: started without a shell,
// with the address as its one argument, and watched for a moment so that an
// opener that cannot start, or that finds no browser, is reported.
#include "Internal.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// xdg-open without a browser gives up within a few tens of milliseconds; one
// that has found one may wait as long as the browser runs, so it is not
// waited for beyond this.
constexpr auto kWatch = std::chrono::milliseconds(500);

// The exit statuses xdg-open documents.
std::string endedWith(int status)
{
    if (WIFSIGNALED(status)) return "xdg-open was ended by signal " + std::to_string(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    const std::string tail = " (xdg-open ended with status " + std::to_string(code) + ")";
    switch (code) {
    case 3: return "no program to open web pages with was found" + tail;
    case 4: return "the program that should open it failed" + tail;
    default: return "the system's opener refused it" + tail;
    }
}

}  // namespace

namespace plat::detail {

std::string openWithSystem(const std::string& url)
{
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The game ignores SIGPIPE; the opener and the browser it starts should
    // not inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::string program = "xdg-open";
    std::string address = url;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, program.c_str(), nullptr, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0)
        return "xdg-open, the system's opener, could not be started (" + std::string(std::strerror(failed)) + ")";

    const auto until = std::chrono::steady_clock::now() + kWatch;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : endedWith(status);
        // Reaped elsewhere, or children are not kept: nothing more to learn.
        if (done < 0 && errno != EINTR) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Still at work, the browser coming up: taken as opened, and reaped
    // whenever it ends.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return "";
}

}  // namespace plat::detail
