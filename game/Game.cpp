#include "game/Game.h"

#include "KAppTools.h"
#include "KGameWindow.h"
#include "KInputDevices.h"
#include "Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SoundManager.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"

using vorl::Engine;
using vorl::Logger;
using vorl::Singleton;

Game::Game()
    : vorl::AppListener(kAppMask), vorl::GameListener(kGameMask), arrowIpol_(&arrowOffset_, 0.0f, -25.0f, 1.0)
{
}

Game::~Game()
{
    try {
        Game::release();
    } catch (const vorl::Exception&) {
    }
}

void Game::init()
{
    Logger::init();
    Logger::log("Initialising game", 3);

    Singleton<Engine>::create();
    Engine* engine = Singleton<Engine>::instance();

    vorl::DisplaySettings display;
    display.width = 800;
    display.height = 600;
    display.bitsPerPixel = 16;
    display.textureSmoothing = 1;
    display.maxFramesPerSecond = 60;
    display.setTitle("Wendrath");
    display.windowed = 1;
    engine->setDisplaySettings(display);

    Logger::log("\tInitialising engine", 3);
    engine->init();
    Logger::log("\tInitialising engine .. OK", 3);

    vorl::ResourceManager* resources = Singleton<vorl::ResourceManager>::instance();
    vorl::GuiManager* gui = Singleton<vorl::GuiManager>::instance();
    Logger::log("\tLoading base files", 3);
    resources->load(KAppTools::makeFilePath("data\\base\\"), false);
    KInputDevices::hideCursor();
    showScreen("SplashScreen", true);
    engine->update(0);
    engine->render();
    Logger::log("\tLoading base files .. OK", 3);

    Logger::log("\tLoading resources", 3);
    const std::size_t baseScreens = gui->holders().size();
    for (const char* folder : {"data\\sound\\", "data\\gfx\\", "data\\fonts\\", "data\\anims\\", "data\\gui\\"})
        resources->load(KAppTools::makeFilePath(folder), false);
    requireScreens(gui->holders().size() - baseScreens);
    Logger::log("\tLoading resources .. OK", 3);

    showScreen("SplashScreen", false);
    gui->setCursor("normal.tga", "drag.tga");

    vorl::AppListener::init();
    vorl::GameListener::init();

    // The rolling loop under play sounds at 40.
    Singleton<vorl::SoundManager>::instance()->setVolume("roce.loop.ogg", 40);

    Logger::log("Initialising game .. OK", 3);
}

void Game::release()
{
    // Also cleans up after a start-up that failed half-way.
    if (vorl::AppListener::isInitialised()) {
        Logger::log("Deleting Game", 3);
        vorl::AppListener::release();
        vorl::GameListener::release();
    }
    if (Singleton<Engine>::isCreated()) Singleton<Engine>::destroy();
    Logger::release();
}

bool Game::handleEvent(vorl::EventSender* sender, vorl::Event* event) { return true; }

void Game::requireScreens(std::size_t found)
{
    if (found > 0) return;
    // Without its screens the game would run on with an empty frame: stop,
    // naming the first folder on the way to them that is not there.
    const std::string tail = ": the game has no screens to show.";
    for (const char* folder : {"data\\", "data\\gui\\"}) {
        const std::string path = plat::nativePath(KAppTools::makeFilePath(folder));
        if (plat::isFolder(path)) continue;
        if (plat::exists(path)) throw vorl::Exception(path + " is not a folder" + tail);
        throw vorl::Exception("The folder " + path + " is missing" + tail);
    }
    throw vorl::Exception("The folder " + plat::nativePath(KAppTools::makeFilePath("data\\gui\\")) +
                          " holds no screen files" + tail);
}

void Game::showScreen(const std::string& name, bool shown)
{
    vorl::WidgetHolder* screen = Singleton<vorl::GuiManager>::instance()->getHolder(name);
    if (screen == nullptr) return;
    if (shown) screen->show();
    else screen->hide();
}

namespace {

// Writes the left edge of a screen's widget; a missing screen or widget is
// skipped.
void placeArrow(const char* screenName, const char* widgetName, float left)
{
    vorl::GuiManager* gui = Singleton<vorl::GuiManager>::instance();
    if (gui->getHolder(screenName) == nullptr) return;
    if (vorl::Widget* arrow = gui->getWidget(widgetName)) arrow->setLeftEdge(left);
}

}  // namespace

void Game::animateArrows(std::uint32_t deltaMs)
{
    arrowIpol_.update(deltaMs * 0.001);
    if (!Singleton<vorl::GuiManager>::isCreated()) return;
    placeArrow("PlayMenu", "pm/arrow", arrowOffset_ + 725);
    placeArrow("Maze", "m/arrow", arrowOffset_ + 453);
}

void Game::run()
{
    init();
    Engine* engine = Singleton<Engine>::instance();
    Logger::log(engine->getAppPath(), 3);
    while (!engine->isQuitting()) {
        animateArrows(engine->getTimer().getDelta());
        engine->update(engine->getTime());
        engine->render();
        if (engine->getWindow()->isQuitRequested() || engine->isQuitting()) break;
    }
}
