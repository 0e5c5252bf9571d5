// Program entry: starts the platform, runs the game, and turns an exception
// that reaches here into a log line, a message box, a line on the standard
// error stream and a failing exit status.
#include <cstdio>
#include <exception>
#include <string>

#include "KAppTools.h"
#include "Platform.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "game/Game.h"

int main(int, char**)
{
    if (!KAppTools::init()) {
        // No display and no headless driver asked for: nothing could be seen.
        std::fprintf(stderr, "Wendrath: %s\n", plat::videoProblem().c_str());
        plat::shutdown();
        return 1;
    }
    // Stray diagnostics of the libraries land in the log.
    vorl::Logger::setCaptureStderr(true);

    bool failed = false;
    std::string failure;
    try {
        vorl::Singleton<Game>::create();
        vorl::Singleton<Game>::instance()->run();
        // Ended as a closed window is, and said so.
        if (plat::quitSignal() != 0 && vorl::Logger::isOpen())
            vorl::Logger::log("The game got " + plat::quitSignalName() + " and stops.", 1);
    } catch (const vorl::Exception& e) {
        failed = true;
        failure = e.getMessage();
    } catch (const std::exception& e) {
        // The platform's and the standard library's own failures end the
        // program the same way.
        failed = true;
        failure = e.what();
    }
    if (failed) {
        if (vorl::Logger::isOpen()) vorl::Logger::log(failure, 0);
        KAppTools::messageBox("Wendrath", failure);
    }
    int status = failed ? 1 : 0;
    try {
        vorl::Singleton<Game>::destroy();
    } catch (const std::exception& e) {
        status = 1;
        std::fprintf(stderr, "Wendrath: %s\n", e.what());
    } catch (const vorl::Exception& e) {
        status = 1;
        std::fprintf(stderr, "Wendrath: %s\n", e.getMessage().c_str());
    }
    // The log is closed by now and the standard error stream is the
    // terminal's again: a run without a window to show the box says why too.
    if (failed) std::fprintf(stderr, "Wendrath: %s\n", failure.c_str());
    plat::shutdown();
    plat::endByQuitSignal();
    return status;
}
