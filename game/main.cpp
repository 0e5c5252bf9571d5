// Program entry: starts the platform, runs the game, and turns an exception
// that reaches here into a log line, a message box and a failing exit status.
#include <cstdio>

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

    int status = 0;
    try {
        vorl::Singleton<Game>::create();
        vorl::Singleton<Game>::instance()->run();
    } catch (const vorl::Exception& e) {
        status = 1;
        if (vorl::Logger::isOpen()) vorl::Logger::log(e.getMessage(), 0);
        else std::fprintf(stderr, "Wendrath: %s\n", e.getMessage().c_str());
        KAppTools::messageBox("Wendrath", e.getMessage());
    }
    try {
        vorl::Singleton<Game>::destroy();
    } catch (const vorl::Exception&) {
        status = 1;
    }
    plat::shutdown();
    return status;
}
