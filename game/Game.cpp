#include "game/Game.h"

#include "KGameWindow.h"
#include "engine/core/Engine.h"
#include "engine/core/Exception.h"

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

    vorl::AppListener::init();
    vorl::GameListener::init();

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

void Game::animateArrows(std::uint32_t deltaMs)
{
    arrowIpol_.update(deltaMs * 0.001);
    // The left edges of "pm/arrow" (PlayMenu, offset + 725) and "m/arrow"
    // (Maze, offset + 453) follow the offset here once the menu screens exist.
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
