// Maze maps and the save file: the same text read as the map of a new maze
// and as the save file of a continued one, each played as a player plays the
// maze screen, saved, continued from that save and saved again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "fuzz/harness/Harnesses.h"
#include "game/Game.h"
#include "game/core/GameEvents.h"
#include "game/core/Random.h"
#include "game/maze/Maze.h"
#include "game/maze/Tile.h"
#include "game/triggers/UnlockTileTrigger.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"

namespace vorl::fuzz {

namespace {

namespace fs = std::filesystem;

// Long enough for a tile's unlocking, the treasure's fade and its alarm.
constexpr std::uint32_t kSettleMs = 2500;
constexpr int kClicks = 3;

std::string contents(const std::string& path)
{
    std::ifstream in(plat::nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream(plat::nativePath(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void clickAt(FuzzEngine& engine, const Rect& area)
{
    plat::test::setMouse(static_cast<int>((area.left + area.right) / 2),
                         static_cast<int>((area.top + area.bottom) / 2));
    plat::test::setMouseButton(true, true);
    engine.frames(1);
    plat::test::setMouseButton(true, false);
    engine.frames(1);
}

void showScreen(const char* name, bool shown)
{
    if (WidgetHolder* screen = Singleton<GuiManager>::instance()->getHolder(name)) {
        if (shown) screen->show();
        else screen->hide();
    }
}

// The maze screen shown, a few selectable tiles clicked and what each does
// answered: a game tile's game won or lost, a comic closed with its button,
// the treasure's fade waited for. Hiding the screen saves the maze.
void play(FuzzEngine& engine, Game& game, Maze& maze)
{
    showScreen("Maze", true);
    engine.frames(2);
    for (int click = 0; click < kClicks && !maze.getSelectable().empty(); ++click) {
        // getRect is the tile's area on the screen: tiles have no parent.
        clickAt(engine, maze.getSelectable().front()->getRect());
        plat::test::advance(kSettleMs);
        engine.frames(3);
        if (game.getLogic() != nullptr) {
            // The game ends; the player is back on the maze screen alone.
            game.deleteLogic();
            GuiManager* gui = Singleton<GuiManager>::instance();
            while (gui->closeDialog() > 0) {}
            castGameEvent(click % 2 == 0 ? EVENT_LEVEL_WON : EVENT_LEVEL_LOST);
            for (WidgetHolder* screen : engine.allHolders()) screen->hide();
            showScreen("Maze", true);
        } else if (WidgetHolder* comic = Singleton<GuiManager>::instance()->getHolder("Comic");
                   comic != nullptr && comic->isVisible()) {
            if (Widget* ok = comic->getWidget("mc/ok")) clickAt(engine, FuzzEngine::areaOf(*ok));
        }
        engine.frames(1);
    }
    plat::test::advance(kSettleMs);
    engine.frames(2);
    showScreen("Maze", false);
    engine.frames(1);
}

// A maze continued from its save and saved again is saved as it was.
void checkSaveKept(Maze& maze)
{
    const std::string saved = contents(Maze::savePath());
    if (saved.empty()) return;
    maze.load(true);
    maze.save();
    if (contents(Maze::savePath()) != saved) {
        std::fprintf(stderr, "fuzz harness: a maze continued from its save file saves another file\n");
        std::abort();
    }
}

}  // namespace

Outcome mazeFile(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    engine.useShipped(ALL_SHIPPED);
    Game& game = *Singleton<Game>::instance();
    Maze& maze = *game.getMaze();
    VariableManager* variables = Singleton<VariableManager>::instance();
    const std::string firstMap = Maze::mapPath(1);
    const std::string shippedFirstMap = contents(firstMap);

    game.getConfig() = GameConfig{};
    // The difficulty a new maze is chosen at, from the input.
    game.getConfig().difficulty = static_cast<std::uint8_t>(1 + size % 4);
    gameSrand(1);
    variables->setb("mazemode", true);
    Outcome outcome;
    engine.play(outcome, [&] {
        // A new maze: the next map in turn is the first.
        put(firstMap, data, size);
        std::error_code ec;
        fs::remove(plat::nativePath(Maze::savePath()), ec);
        if (maze.load(false)) {
            play(engine, game, maze);
            checkSaveKept(maze);
        }
        // The same text as the save file of a continued maze.
        put(Maze::savePath(), data, size);
        if (maze.load(true)) {
            play(engine, game, maze);
            checkSaveKept(maze);
        }
    });

    game.deleteLogic();
    maze.release();
    maze.init();
    while (Singleton<GuiManager>::instance()->closeDialog() > 0) {}
    variables->setb("mazemode", false);
    std::ofstream(plat::nativePath(firstMap), std::ios::binary) << shippedFirstMap;
    std::error_code ec;
    fs::remove(plat::nativePath(Maze::savePath()), ec);
    plat::test::advance(kSettleMs);
    engine.frames(2);
    engine.clearGui();
    engine.checkRestored(FONTS | ANIMATIONS);
    return outcome;
}

}  // namespace vorl::fuzz
