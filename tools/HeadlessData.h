#pragma once
// For the tools that look at the game's screens: the platform headless on a
// program folder, and the engine started with every data folder loaded in
// the order the game loads them.
#include <string>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "gui/GuiManager.h"

namespace tools {

// programDir holds data/; it is also the per-user folder.
inline void startHeadless(const std::string& programDir)
{
    plat::test::Options options;
    options.programDir = programDir;
    options.appDataDir = programDir;
    plat::test::configure(options);
    KAppTools::init();
}

// Makes and starts the engine (a window of that title) and loads the data;
// throws what they throw. The caller destroys the engine.
inline vorl::Engine* startEngineWithData(const std::string& title, bool smoothing)
{
    vorl::Singleton<vorl::Engine>::create();
    vorl::Engine* engine = vorl::Singleton<vorl::Engine>::instance();
    engine->setGuiToolkit(vorl::GuiManager::toolkit());
    vorl::DisplaySettings display;
    display.setTitle(title);
    display.textureSmoothing = smoothing ? 1 : 0;
    engine->setDisplaySettings(display);
    engine->init();
    for (const char* folder :
         {"data\\base\\", "data\\sound\\", "data\\gfx\\", "data\\fonts\\", "data\\anims\\", "data\\gui\\"})
        vorl::Singleton<vorl::ResourceManager>::instance()->load(KAppTools::makeFilePath(folder), false);
    return engine;
}

}  // namespace tools
