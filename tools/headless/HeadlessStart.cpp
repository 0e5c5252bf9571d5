/*
 * Brings up a headless run in stages: platform, engine, then game resources. The stages hand
 * nothing to each other directly; they meet in the platform's configuration and the singletons, so
 * their order is the caller's to keep.
 */
#include "tools/headless/HeadlessStart.h"

#include "Headless.h"
#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/DataFolders.h"
#include "gui/GuiManager.h"

namespace vorl::headless {

void startPlatform(const std::string& programDir, const std::string& appDataDir, std::uint32_t clockStartMs)
{
    plat::test::Options options;
    options.programDir = programDir;
    options.appDataDir = appDataDir;
    options.headless = true;
    options.fakeClock = true;
    options.clockStart = clockStartMs;
    plat::test::configure(options);
    KAppTools::init();
}

Engine* startEngine(const std::string& title)
{
    Singleton<Engine>::create();
    Engine* engine = Singleton<Engine>::instance();
    // The toolkit and the display settings go in before init, which starts the engine with them.
    engine->setGuiToolkit(GuiManager::toolkit());
    DisplaySettings display;
    display.setTitle(title);
    engine->setDisplaySettings(display);
    engine->init();
    return engine;
}

void loadGameData()
{
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    // An exception from one folder leaves the later ones unloaded.
    for (const char* folder : kDataFolders) resources->load(KAppTools::makeFilePath(folder), false);
}

}  // namespace vorl::headless
