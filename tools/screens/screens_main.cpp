// Renders every screen (GUI holder) of the game's data tree on its own,
// headless, and saves each frame as NAME.png:
//
//   wendrath_screens PROGRAM_DIR OUT_DIR [FRAMES]
//
// PROGRAM_DIR holds data/ as the game reads it. Each screen is shown, FRAMES
// frames are run (animations start, default 3), the frame is saved, and the
// screen is hidden again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Headless.h"
#include "KAppTools.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"
#include "tools/headless/HeadlessStart.h"

using namespace vorl;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PROGRAM_DIR OUT_DIR [FRAMES]\n", argv[0]);
        return 2;
    }
    const std::string programDir = std::filesystem::absolute(argv[1]).string();
    const std::string outDir = argv[2];
    const int frames = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    std::filesystem::create_directories(outDir);

    headless::startPlatform(programDir, programDir);
    plat::test::setFrameCapture(true);
    plat::test::setMouse(-100, -100);  // no button lit by the pointer

    int status = 0;
    {
        Logger log;
        try {
            log.init();
            Engine* engine = headless::startEngine("Wendrath screens");
            headless::loadGameData();

            GuiManager* gui = Singleton<GuiManager>::instance();
            for (const auto& [name, holder] : gui->holders()) {
                holder->show();
                for (int i = 0; i < frames; ++i) {
                    engine->update(engine->getTime());
                    engine->render();
                }
                const std::string file = outDir + "/" + name + ".png";
                if (!plat::test::saveFramePng(file)) {
                    std::fprintf(stderr, "could not write %s\n", file.c_str());
                    status = 1;
                }
                holder->hide();
                std::printf("%s\n", file.c_str());
            }
        } catch (const Exception& e) {
            std::fprintf(stderr, "wendrath_screens: %s\n", e.getMessage().c_str());
            status = 1;
        }
        if (Singleton<Engine>::isCreated()) Singleton<Engine>::destroy();
        log.release();
    }
    plat::shutdown();
    return status;
}
