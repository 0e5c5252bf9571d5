#include "game/Game.h"

#include <iterator>

#include "KAppTools.h"
#include "KGameWindow.h"
#include "KGraphic.h"
#include "KInputDevices.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/SafeDelete.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SoundManager.h"
#include "engine/variables/Variable.h"
#include "game/board/Level.h"
#include "game/config/ConfigWidgets.h"
#include "game/core/Brand.h"
#include "game/core/DataFolders.h"
#include "game/core/Screens.h"
#include "game/maze/Maze.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "gui/GuiManager.h"
#include "gui/ImageButton.h"
#include "gui/Slider.h"
#include "gui/Widget.h"

using vorl::Engine;
using vorl::Logger;
using vorl::Singleton;

Game::Game() : vorl::AppListener(kAppMask), vorl::GameListener(kGameMask), arrowIpol_(&arrowOffset_, 0.0f, -25.0f, 1.0)
{
}

Game::~Game()
{
    // An exception leaving a destructor would end the program, so engine exceptions from the
    // shutdown stop here.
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
    engine->setGuiToolkit(vorl::GuiManager::toolkit());
    handBrandTo(*engine);

    vorl::DisplaySettings display;
    display.width = 800;
    display.height = 600;
    display.bitsPerPixel = 16;
    display.textureSmoothing = 1;
    display.maxFramesPerSecond = 60;

    // Only one copy runs from this folder now (the log is its own): any
    // temporary of a save is what a killed run left.
    for (const std::string& file : {programConfigPath(), perUserConfigPath(), Maze::savePath()})
        for (const std::string& stale : plat::removeStaleTemporaries(file))
            Logger::log("Removed " + stale + ", left by a save that was cut short", 3);

    Logger::log("\tLoading config file", 3);
    loadConfig();
    Logger::log("\tLoading config file .. OK", 3);

    display.setTitle("Wendrath");
    display.windowed = config_.fullScreen == 0 ? 1 : 0;
    engine->setDisplaySettings(display);

    Logger::log("\tInitialising engine", 3);
    engine->init();
    Logger::log("\tInitialising engine .. OK", 3);

    vorl::ResourceManager* resources = Singleton<vorl::ResourceManager>::instance();
    vorl::GuiManager* gui = Singleton<vorl::GuiManager>::instance();
    Logger::log("\tLoading base files", 3);
    // The data folders decode ahead from here on, while the splash is shown.
    std::vector<std::string> folders;
    for (const char* folder : kDataFolders) folders.push_back(KAppTools::makeFilePath(folder));
    resources->expect(folders);
    resources->load(KAppTools::makeFilePath(kBaseFolder), false);
    KInputDevices::hideCursor();
    showScreen("SplashScreen");
    engine->update(0);
    engine->render();
    Logger::log("\tLoading base files .. OK", 3);

    Logger::log("\tLoading resources", 3);
    const std::size_t baseScreens = gui->holders().size();
    for (auto folder = std::begin(kDataFolders) + 1; folder != std::end(kDataFolders); ++folder)
        resources->load(KAppTools::makeFilePath(*folder), false);
    requireScreens(gui->holders().size() - baseScreens);
    // The menu comes first: its pictures decode while the start-up ends.
    if (const vorl::WidgetHolder* menu = findScreen("MainMenu")) {
        aheadPictures_.clear();
        menu->addPictures(aheadPictures_);
        KGraphic::decodeAhead(aheadPictures_);
    }
    Logger::log("\tLoading resources .. OK", 3);

    hideScreen("SplashScreen");
    gui->setCursor("normal.tga", "drag.tga");

    // The option widgets show the record; nobody listens to their change
    // events yet, so setting them changes nothing else.
    if (findScreen("Options") != nullptr) {
        if (auto* volume = findWidget<vorl::Slider>("Options", "options/volume")) volume->setValue(config_.volume);
        Singleton<vorl::SoundManager>::instance()->setMasterVolumes(config_.volume, config_.volume);
        if (config_.fullScreen != 0)
            if (auto* box = findWidget<vorl::CheckBox>("Options", "options/fullscreen")) box->setChecked(true);
        if (config_.tips != 0)
            if (auto* box = findWidget<vorl::CheckBox>("Options", "options/tips")) box->setChecked(true);
    }

    vorl::AppListener::init();
    vorl::GameListener::init();

    Singleton<GuiController>::create();
    Singleton<GuiController>::instance()->init();

    // The rolling loop under play sounds at 40.
    Singleton<vorl::SoundManager>::instance()->setVolume("roce.loop.ogg", 40);

    Logger::log("\tCreating maze", 3);
    vorl::VariableManager* variables = Singleton<vorl::VariableManager>::instance();
    for (const char* flag : {"mazemode", "arcade", "puzzlemode", "puzzlemode_aux"}) variables->setb(flag, false);
    maze_ = new Maze();
    maze_->init();
    maze_->hide();
    saveConfig();
    Logger::log("\tCreating maze .. OK", 3);

    Logger::log("Initialising game .. OK", 3);
}

void Game::release()
{
    // Also cleans up after a start-up that failed half-way.
    if (vorl::AppListener::isInitialised()) {
        Logger::log("Deleting Game", 3);
        // The maze, the mode and the menu controller go before the engine, while the services that
        // their clean-up may use still exist.
        vorl::safeDelete(maze_);
        vorl::safeDelete(logic_);
        if (Singleton<GuiController>::isCreated()) Singleton<GuiController>::destroy();
        vorl::AppListener::release();
        vorl::GameListener::release();
    }
    if (Singleton<Engine>::isCreated()) Singleton<Engine>::destroy();
    Logger::release();
}

void Game::requireScreens(std::size_t found)
{
    if (found > 0) return;
    // Without its screens the game would run on with an empty frame: stop,
    // naming the first folder on the way to them that is not there.
    const std::string tail = ": the game has no screens to show.";
    for (const char* folder : {"data\\", "data\\gui\\"}) {
        const std::string path = plat::nativePath(KAppTools::makeFilePath(folder));
        if (plat::isFolder(path)) {
            const std::string problem = plat::listingProblem(path);
            if (!problem.empty())
                throw vorl::Exception("The folder " + path + " cannot be read (" + problem + ")" + tail);
            continue;
        }
        if (plat::exists(path)) throw vorl::Exception(path + " is not a folder" + tail);
        throw vorl::Exception("The folder " + path + " is missing" + tail);
    }
    throw vorl::Exception("The folder " + plat::nativePath(KAppTools::makeFilePath("data\\gui\\")) +
                          " holds no screen files" + tail);
}

bool Game::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    // The mode's own answer is dropped, so a Level that returns false does not change what this
    // listener reports.
    if (logic_ != nullptr) logic_->handleEvent(sender, event);
    return true;
}

namespace {

// Writes the left edge of a screen's widget; a missing screen or widget is
// skipped.
void placeArrow(const char* screenName, const char* widgetName, float left)
{
    vorl::WidgetHolder* screen = Singleton<vorl::GuiManager>::instance()->getHolder(screenName);
    if (screen == nullptr) return;
    if (vorl::Widget* arrow = screen->getWidget(widgetName)) arrow->setLeftEdge(left);
}

}  // namespace

void Game::animateArrows(std::uint32_t deltaMs)
{
    arrowIpol_.update(deltaMs * 0.001);
    if (!Singleton<vorl::GuiManager>::isCreated()) return;
    // The offset runs between 0 and -25, so this arrow's left edge swings between 725 and 700, and
    // the maze's between 453 and 428.
    placeArrow("PlayMenu", "pm/arrow", arrowOffset_ + 725);
    placeArrow("Maze", "m/arrow", arrowOffset_ + 453);
}

bool Game::aGameMayStart()
{
    for (const char* screen : {"PlayMenu", "DifficultyMenu", "Maze"})
        if (isScreenVisible(screen)) return true;
    return false;
}

void Game::keepPlayPicturesReady()
{
    aheadPictures_.clear();
    for (const char* screen : {"InGame", "ReadyGo"})
        if (const vorl::WidgetHolder* holder = findScreen(screen)) holder->addPictures(aheadPictures_);
    // The tutorial comes instead of the first game chosen.
    if ((config_.progress & GameConfig::kTutorialDone) == 0)
        if (const vorl::WidgetHolder* holder = findScreen("Tutorial")) holder->addPictures(aheadPictures_);
    Level::addPictures(aheadPictures_);
    KGraphic::decodeAhead(aheadPictures_);
}

bool Game::frame()
{
    Engine* engine = Singleton<Engine>::instance();
    // A game is over and a whole frame has run without one: what it made
    // should be gone by the end of this frame.
    const bool census = censusDue_ && logic_ == nullptr;
    censusDue_ = false;
    animateArrows(engine->getTimer().getDelta());
    if (logic_ != nullptr) logic_->RUN();
    if (maze_ != nullptr) maze_->draw();
    if (deleteRequested_) {
        deleteLogic();
        deleteRequested_ = false;
    }
    engine->update(engine->getTime());
    engine->render();
    // After the frame: a screen's first frame decodes its own pictures first.
    if (logic_ == nullptr && aGameMayStart()) keepPlayPicturesReady();
    if (census && logic_ == nullptr && plat::isTakingCensus()) plat::recordCensus("game-over");
    return !engine->getWindow()->isQuitRequested() && !engine->isQuitting();
}

void Game::run()
{
    init();
    Engine* engine = Singleton<Engine>::instance();
    Logger::log(engine->getAppPath(), 3);
    // The quit flag is tested before the first frame as well, so a quit requested during init
    // draws nothing more.
    while (!engine->isQuitting())
        if (!frame()) break;
}

void Game::loadLevel(int mode)
{
    Logger::log("Loading level", 3);
    lastMode_ = mode;
    hideScreen("MainMenu");
    hideScreen("Maze");
    deleteLogic();
    Logger::log("Creating game logic", 3);
    if (mode == 0) logic_ = new ArcadeGameLogic();
    else if (mode > 0) logic_ = new NormalGameLogic();
    else logic_ = new PuzzleGameLogic();
    if (plat::isTakingCensus())
        plat::recordEvent("game", std::string(mode == 0  ? "arcade"
                                              : mode > 0 ? "normal"
                                                         : "puzzle") +
                                      " difficulty " + std::to_string(config_.difficulty));
    logic_->init();
    Logger::log("Creating game logic .. OK", 3);
    Singleton<vorl::SoundManager>::instance()->stop("menu.music.ogg");
    Logger::log("Loading level .. OK", 3);
}

void Game::reloadLevel() { loadLevel(lastMode_); }

void Game::deleteLogic()
{
    if (logic_ == nullptr) return;
    vorl::safeDelete(logic_);
    censusDue_ = true;
}

Level* Game::getLevel() const { return logic_ != nullptr ? logic_->getLevel() : nullptr; }

void Game::showScore(int shown, int target)
{
    logic_->showScore(static_cast<std::uint32_t>(shown), static_cast<std::uint32_t>(target));
}

vorl::Timer* Game::getGameTimer() const { return logic_ != nullptr ? logic_->getClock() : nullptr; }

bool Game::loadConfig()
{
    std::vector<std::string> notes;
    const bool read = readConfigFiles(perUserConfigPath(), programConfigPath(), config_, &notes);
    for (const std::string& note : notes) Logger::log(note, 1);
    return read;
}

void Game::saveConfig()
{
    const std::string program = programConfigPath();
    Logger::log(program, 3);
    const GameConfig::Bytes bytes = config_.toBytes();
    // Each copy on its own: a program folder that cannot be written must not
    // cost the player the per-user copy.
    const plat::FileWrite programWrite = plat::replaceFile(program, bytes.data(), bytes.size());
    if (!programWrite) {
        const std::string why =
            "The settings could not be saved to " + plat::nativePath(program) + ": " + programWrite.problem + ".";
        Logger::log(why, 1);
        // The permission of the file is what the player can give; anything
        // else is named as it is.
        if (programWrite.cause == plat::FileWrite::FILE_PERMISSION)
            KAppTools::messageBox(
                "Could not write config file, make sure you have read and write permission on the file config.cfg", "");
        else KAppTools::messageBox("Could not write config file config.cfg", why);
    }
    const std::string perUser = perUserConfigPath();
    const plat::FileWrite perUserWrite = plat::replaceFile(perUser, bytes.data(), bytes.size());
    if (!perUserWrite) {
        std::string why =
            "The settings could not be saved to " + plat::nativePath(perUser) + ": " + perUserWrite.problem;
        // The copy left there is older than the one just written, and the
        // next start reads it first.
        if (programWrite && plat::removeFile(perUser))
            why += "; the older copy there was removed, so the next start reads " + plat::nativePath(program);
        Logger::log(why + ".", 1);
    }
    refreshConfigWidgets(config_);
}
