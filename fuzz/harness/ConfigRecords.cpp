// The configuration record: its two copies as start-up finds them, read,
// written back, shown on the option, play and score screens, and used by
// the game modes when a level starts.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "fuzz/harness/Harnesses.h"
#include "game/Game.h"
#include "game/config/GameConfig.h"
#include "game/core/Random.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/GuiManager.h"

namespace vorl::fuzz {

namespace {

namespace fs = std::filesystem;

void layCopy(const std::string& path, bool present, const std::uint8_t* bytes, std::size_t count)
{
    std::error_code ec;
    fs::remove(plat::nativePath(path), ec);
    if (present)
        std::ofstream(plat::nativePath(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
}

std::string contents(const std::string& path)
{
    std::ifstream in(plat::nativePath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// After a save both copies hold the record, byte for byte.
void checkStored(const GameConfig& config, const std::string& perUser, const std::string& program)
{
    const GameConfig::Bytes bytes = config.toBytes();
    const std::string record(bytes.begin(), bytes.end());
    for (const std::string& path : {program, perUser}) {
        if (contents(path) != record) {
            std::fprintf(stderr, "fuzz harness: after the save %s does not hold the record\n", path.c_str());
            std::abort();
        }
    }
}

// The start of a level in each mode that needs no maze: the tip (answered
// with its buttons), the ready-go sequence, a few frames of play.
void startLevels(FuzzEngine& engine, Game& game)
{
    for (const int mode : {Game::kArcade, Game::kPuzzle}) {
        game.loadLevel(mode);
        engine.frames(1);
        engine.exerciseDialog();
        plat::test::advance(ReadyGoTrigger::kDuration + 100);
        engine.frames(4);
        game.deleteLogic();
        while (Singleton<GuiManager>::instance()->closeDialog() > 0) {}
        engine.frames(1);
    }
}

}  // namespace

Outcome configurationRecord(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    engine.useShipped(ALL_SHIPPED);
    const std::uint8_t which = size > 0 ? data[0] : 0;
    const std::size_t perUserSize = size > 1 ? std::min<std::size_t>(data[1], size - 2) : 0;
    const std::uint8_t* perUserBytes = size > 2 ? data + 2 : data;
    const std::uint8_t* programBytes = perUserBytes + perUserSize;
    const std::size_t programSize = size > 2 ? size - 2 - perUserSize : 0;
    const std::string perUser = perUserConfigPath();
    const std::string program = programConfigPath();
    layCopy(perUser, (which & 1) != 0, perUserBytes, perUserSize);
    layCopy(program, (which & 2) != 0, programBytes, programSize);

    Game& game = *Singleton<Game>::instance();
    // The record of a game that has just been made.
    game.getConfig() = GameConfig{};
    gameSrand(1);
    Outcome outcome = engine.load([&] { game.loadConfig(); });
    engine.play(outcome, [&] {
        game.saveConfig();
        checkStored(game.getConfig(), perUser, program);
        GuiManager* gui = Singleton<GuiManager>::instance();
        std::vector<WidgetHolder*> screens;
        for (const char* name : {"Options", "PlayMenu", "HighScores"})
            if (WidgetHolder* screen = gui->getHolder(name)) screens.push_back(screen);
        engine.exercise(screens, false);
        for (WidgetHolder* screen : screens) screen->hide();
        startLevels(engine, game);
    });
    game.deleteLogic();
    while (Singleton<GuiManager>::instance()->closeDialog() > 0) {}
    engine.frames(1);
    engine.clearGui();
    engine.checkRestored(FONTS | ANIMATIONS);
    return outcome;
}

}  // namespace vorl::fuzz
