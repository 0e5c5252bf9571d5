// The real program killed at random moments while it saves, run after run:
// a script that changes the settings and leaves the maze again and again,
// each change saved, stopped by SIGKILL somewhere along the way. Every kill
// must leave both copies of the settings and the maze save whole, and the
// next start must find no temporary left and read back the settings of the
// last save that was completed.
//
// The suite runs a few kills; VORL_SAVE_KILLS=200 (scripts/kill-saves.sh)
// runs the long form. VORL_SAVE_KILL_SEED picks other moments.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/maze/Maze.h"
#include "game/maze/Tile.h"
#include "support/GameFixture.h"
#include "support/ProgramRun.h"

namespace {

using namespace vorl::testkit;
namespace fs = std::filesystem;
using vorl::Singleton;
using vorl::Vector2;

int fromEnvironment(const char* name, int fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

// The settings at the start of every run: the tutorial read and every tip
// shown (so the options offer the tips switch), windowed, tips on.
GameConfig startConfig()
{
    GameConfig config;
    config.progress = GameConfig::kTutorialDone | GameConfig::kAllTipsShown;
    return config;
}

// What the k-th save of a run writes (0: the start-up save): each round of
// the script turns full screen over, and the tips every other round.
GameConfig savedBy(int k)
{
    GameConfig config = startConfig();
    const int rounds = k < 0 ? 0 : k;
    config.fullScreen = static_cast<std::uint8_t>(rounds % 2);
    config.tips = static_cast<std::uint8_t>(((rounds + 1) / 2) % 2 == 0 ? 1 : 0);
    return config;
}

class SaveKills : public GameTest {
protected:
    void beforeStart() override { storeConfig(startConfig()); }

    // A click in three frames: there, pressed, let go.
    static void click(Script& script, const Vector2& at)
    {
        script.mouse(at).wait(1).step("press left").wait(1).step("release left").wait(1);
    }

    // The maze as a continued save leaves it: map 1 with its start tile won.
    std::string continuedMaze()
    {
        Singleton<vorl::VariableManager>::instance()->setb("mazemode", true);
        Maze* maze = game()->getMaze();
        game()->getConfig().mazeNumber = 0;
        EXPECT_TRUE(maze->load(false));
        maze->getTile(Maze::kStartX, Maze::kStartY)->reveal();
        maze->save();
        EXPECT_TRUE(maze->load(true));
        maze->save();
        return readFile(dir.file("data/mazes/save.maze.xml"));
    }

    // The game's temporaries in the folders of its three files.
    static std::vector<std::string> temporaries(const TempDir& run)
    {
        std::vector<std::string> found;
        std::error_code ignored;
        for (const char* folder : {"", "xdg/Wendrath", "data/mazes"})
            for (const auto& entry : fs::directory_iterator(run.file(folder), fs::directory_options::none, ignored))
                if (entry.path().filename().string().find(plat::kTemporaryMark) != std::string::npos)
                    found.push_back(entry.path().string());
        return found;
    }
};

TEST_F(SaveKills, EveryKillLeavesWholeFilesAndTheNextStartReadsTheLastSave)
{
    std::map<std::string, Vector2> at;
    for (const char* name :
         {"mm/options", "options/fullscreen", "options/tips", "mm/play", "pm/normalmode", "m/continue"})
        at[name] = centreOf(name);
    const std::string maze = continuedMaze();
    Singleton<Game>::destroy();
    plat::test::reset();
    if (HasFailure()) return;

    const int rounds = 24;
    Script script;
    script.at(0).step("clock fake");
    script.at(4);
    for (int round = 1; round <= rounds; ++round) {
        click(script, at["mm/options"]);
        click(script, at["options/fullscreen"]);
        if (round % 2 == 1) click(script, at["options/tips"]);
        // Options hidden: the settings are saved.
        click(script, at["mm/play"]);
        click(script, at["pm/normalmode"]);
        click(script, at["m/continue"]);
        // The maze left: it is saved.
        script.step("key down escape").wait(1).step("key up escape").wait(1);
    }
    script.wait(2).step("close");

    TempDir run;
    installProgramData(run);
    const std::string program = run.file("config.cfg");
    const std::string perUser = run.file("xdg/Wendrath/wdr_config.cfg");
    const std::string save = run.file("data/mazes/save.maze.xml");
    const auto prepare = [&] {
        for (const std::string& file : temporaries(run)) fs::remove(file);
        writeFile(program, bytesOf(startConfig()));
        writeFile(perUser, bytesOf(startConfig()));
        writeFile(save, maze);
    };

    // A whole run first: every round saves twice, and the last settings are
    // the last round's.
    prepare();
    const auto began = std::chrono::steady_clock::now();
    const ProgramRun whole = runProgram(run, script.text());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_EQ(whole.status, 0) << readFile(run.file("out.txt"));
    const auto entries = vorl::testkit::logEntries(whole.log);
    const auto saves = std::count(entries.begin(), entries.end(), "3:" + program);
    ASSERT_EQ(saves, rounds + 1) << "the script does not reach every save";
    ASSERT_EQ(readFile(program), bytesOf(savedBy(rounds)));
    ASSERT_EQ(readFile(perUser), bytesOf(savedBy(rounds)));
    ASSERT_EQ(readFile(save), maze);

    const int kills = fromEnvironment("VORL_SAVE_KILLS", 4);
    std::mt19937 random(static_cast<unsigned>(fromEnvironment("VORL_SAVE_KILL_SEED", 1)));
    // Past the loading of the data, before the close: where the saves are.
    std::uniform_real_distribution<double> moment(0.25 * seconds, 0.9 * seconds);
    int killed = 0;
    int caughtSaving = 0;
    int partial = 0;
    int leftAfterStart = 0;
    int readWrong = 0;
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        prepare();
        // timeout waits until the program is gone (without --foreground it
        // would kill itself with it and leave the program dying).
        char launcher[64];
        std::snprintf(launcher, sizeof launcher, "timeout --foreground -s KILL %.3f", moment(random));
        const ProgramRun cut = runProgram(run, script.text(), "", launcher);
        // It ended before its moment came, or on its own just as the moment
        // came (timeout then says 124 instead of the signal's 137).
        if (cut.status == 0 || cut.status == 124) continue;
        ASSERT_EQ(cut.status, 128 + SIGKILL) << readFile(run.file("out.txt"));
        ++killed;
        if (!temporaries(run).empty()) ++caughtSaving;

        // Whole files: each copy what one save or the other wrote, the maze
        // as every save writes it.
        const std::vector<std::string> cutEntries = vorl::testkit::logEntries(cut.log);
        const auto savesBegun = static_cast<int>(std::count(cutEntries.begin(), cutEntries.end(), "3:" + program));
        const std::vector<std::string> possible = {bytesOf(savedBy(savesBegun - 2)), bytesOf(savedBy(savesBegun - 1))};
        const std::string perUserLeft = readFile(perUser);
        for (const std::string& copy : {readFile(program), perUserLeft}) {
            const bool known = copy == possible[0] || copy == possible[1];
            partial += known ? 0 : 1;
            EXPECT_TRUE(known) << "a copy of " << copy.size() << " bytes after " << savesBegun << " saves begun";
        }
        partial += readFile(save) == maze ? 0 : 1;
        EXPECT_EQ(readFile(save), maze);

        // The next start: what it reads is the per-user copy, which the
        // last completed save wrote last; its own save writes that back.
        const ProgramRun next = runProgram(run, "0 clock fake\n2 close\n");
        ASSERT_EQ(next.status, 0) << readFile(run.file("out.txt"));
        const std::vector<std::string> left = temporaries(run);
        leftAfterStart += static_cast<int>(left.size());
        EXPECT_TRUE(left.empty()) << left.front();
        const bool readBack = readFile(program) == perUserLeft && readFile(perUser) == perUserLeft;
        readWrong += readBack ? 0 : 1;
        EXPECT_TRUE(readBack);
        EXPECT_EQ(readFile(save), maze);
    }
    std::printf(
        "%d runs killed while saving (of %d; %d of them in the middle of a save, before its rename): %d "
        "partial files, %d temporaries left after the next start, %d times other settings read back\n",
        killed, kills, caughtSaving, partial, leftAfterStart, readWrong);
}

}  // namespace
