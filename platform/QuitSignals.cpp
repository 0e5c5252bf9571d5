// The signals that ask a process to end (Ctrl-C, a CI timeout, a closed
// terminal) become the window's close request instead of killing the game
// half-way through a frame or a save. SDL's own handlers are kept off: they
// post a quit event, which scripted runs never read, and leave SIGHUP alone.
#include "Internal.h"
#include "Platform.h"

#include <csignal>
#include <cstring>

namespace {

volatile std::sig_atomic_t g_signal = 0;

void onSignal(int number) { g_signal = number; }

}  // namespace

namespace plat::detail {

void catchQuitSignals()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // One-shot: a second signal finds the default action again.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before;
        // A signal ignored by whoever started the game (nohup) stays ignored.
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

}  // namespace plat::detail

namespace plat {

int quitSignal() { return g_signal; }

std::string quitSignalName()
{
    const int number = g_signal;
    const char* name = number == SIGINT ? "SIGINT" : number == SIGTERM ? "SIGTERM" : number == SIGHUP ? "SIGHUP" : "";
    if (!*name) return number ? "signal " + std::to_string(number) : std::string();
    return std::string(name) + " (" + strsignal(number) + ")";
}

void endByQuitSignal()
{
    const int number = g_signal;
    if (number == 0) return;
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace plat
