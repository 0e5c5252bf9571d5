/*
 * Starts Xvfb on the first display from :40 to :99 where it reports itself ready through a pipe,
 * and stops it again in end(). display_ is set only after that report; until then it stays empty,
 * and why_ gets the reason on failure.
 */
#include "support/XServer.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace vorl::testkit {

namespace {

bool displayTaken(int n)
{
    struct stat st;
    const std::string number = std::to_string(n);
    // Either file is enough, so a lock left behind by a dead server also rules its number out.
    return stat(("/tmp/.X" + number + "-lock").c_str(), &st) == 0 ||
           stat(("/tmp/.X11-unix/X" + number).c_str(), &st) == 0;
}

// The line the server writes once it takes connections; empty when it ended
// first (the display was taken after all) or took too long.
std::string readyLine(int fd)
{
    std::string line;
    char c = 0;
    // The 30 seconds apply to each byte, not to the whole line.
    pollfd p{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 30000) > 0 && read(fd, &c, 1) == 1) line += c;
    return line.find('\n') == std::string::npos ? std::string() : line;
}

}  // namespace

XServer::XServer(int width, int height)
{
    if (!onPath("Xvfb")) {
        why_ = "no Xvfb here (scripts/install-deps.sh installs it)";
        return;
    }
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    for (int n = 40; n < 100 && display_.empty(); ++n) {
        if (displayTaken(n)) continue;
        int ready[2];
        if (pipe(ready) != 0) break;
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-screen", "0", screen, "-nolisten", "tcp",
                                     "-displayfd", std::to_string(ready[1])},
            "", ready[1]);
        // With this copy open, the pipe would not close when the server ends early, and readyLine
        // would wait out its timeout.
        close(ready[1]);
        if (!readyLine(ready[0]).empty()) display_ = ":" + std::to_string(n);
        close(ready[0]);
        if (display_.empty()) server_.reset();
    }
    if (display_.empty()) why_ = "Xvfb did not start on any free display from :40 to :99";
}

void XServer::end()
{
    if (!server_) return;
    server_->signal(SIGTERM);
    server_->awaitEnd(30000);
    server_.reset();
}

}  // namespace vorl::testkit
