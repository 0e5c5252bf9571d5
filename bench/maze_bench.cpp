// The maze's files with every one of its 165 cells holding a tile: a new
// maze read from its map (a line in the log per tile, as the game writes),
// a saved one continued, the largest save the game reads continued, and the
// save file written (a new file flushed to the disk and renamed over the old
// one).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Headless.h"
#include "Platform.h"
#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/maze/Maze.h"
#include "support_bench.h"

namespace {

namespace fs = std::filesystem;
using vorl::Singleton;

// The whole maze: the start tile at (7, 0), the treasure in the far corner,
// a comic every seventh cell, game tiles of every difficulty elsewhere; the
// left half unlocked when asked.
std::string fullMaze(bool halfUnlocked)
{
    static const char* const kDifficulties[] = {"Easy", "Normal", "Hard", "Extreme"};
    std::string text = "<maze>\n";
    for (int x = 0; x < Maze::kColumns; ++x) {
        for (int y = 0; y < Maze::kRows; ++y) {
            const int cell = x * Maze::kRows + y;
            const std::string status = halfUnlocked && x <= 7 ? "unlocked" : "hidden";
            const std::string at = "<tile x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" ";
            if (x == 14 && y == 10) {
                text += at + "type=\"treasure\" status=\"hidden\" />\n";
            } else if (cell % 7 == 3 && !(x == 7 && y == 0)) {
                text += at + "type=\"comic\" vignette=\"story" + (cell % 20 < 9 ? "0" : "") +
                        std::to_string(cell % 20 + 1) + "\" status=\"" + status + "\" />\n";
            } else {
                text += at + "type=\"game\" difficulty=\"" + kDifficulties[cell % 4] + "\" goal=\"" +
                        std::to_string(150 + 10 * cell) + "\" status=\"" + status + "\" />\n";
            }
        }
    }
    return text + "</maze>\n";
}

// The Game in a temporary program folder on the build's data tree, with a
// maze folder of its own holding the full map as map 1 and as the save.
class MazeGame {
public:
    MazeGame() : folder_(true)
    {
        std::ofstream(folder() + "/data/mazes/maze1.maze.xml") << fullMaze(false);
        std::ofstream(folder() + "/data/mazes/save.maze.xml") << fullMaze(true);
        folder_.configure();
        Singleton<Game>::create();
        Singleton<Game>::instance()->init();
    }
    ~MazeGame()
    {
        Singleton<Game>::destroy();
        plat::test::reset();
    }
    static Maze* maze() { return Singleton<Game>::instance()->getMaze(); }
    const std::string& folder() const { return folder_.path(); }

private:
    vorl::bench::GameFolder folder_;
};

void MazeLoadFullMap(benchmark::State& state)
{
    MazeGame run;
    for (auto _ : state) {
        Singleton<Game>::instance()->getConfig().mazeNumber = 0;
        if (!MazeGame::maze()->load(false)) state.SkipWithError("the map was refused");
    }
    state.SetItemsProcessed(state.iterations() * Maze::kColumns * Maze::kRows);
}
BENCHMARK(MazeLoadFullMap)->Unit(benchmark::kMillisecond);

void MazeContinueFullSave(benchmark::State& state)
{
    MazeGame run;
    for (auto _ : state)
        if (!MazeGame::maze()->load(true)) state.SkipWithError("the save was refused");
    state.SetItemsProcessed(state.iterations() * Maze::kColumns * Maze::kRows);
}
BENCHMARK(MazeContinueFullSave)->Unit(benchmark::kMillisecond);

// The most a continue can cost: a save at the size limit whose elements are
// all tiles inside the grid, each taking the place of the one before.
void MazeContinueLargestSave(benchmark::State& state)
{
    MazeGame run;
    const std::string start =
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n";
    const std::string again = "<tile x=\"1\" y=\"1\" type=\"treasure\"/>\n";
    std::string text = "<maze>\n" + start;
    while (text.size() + again.size() + 8 < Maze::kMaxFileBytes) text += again;
    std::ofstream(run.folder() + "/data/mazes/save.maze.xml") << text + "</maze>\n";
    for (auto _ : state)
        if (!MazeGame::maze()->load(true)) state.SkipWithError("the save was refused");
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(text.size() / again.size()));
}
BENCHMARK(MazeContinueLargestSave)->Unit(benchmark::kMillisecond);

void MazeSaveFullMap(benchmark::State& state)
{
    MazeGame run;
    if (!MazeGame::maze()->load(true)) state.SkipWithError("the save was refused");
    const std::string path = plat::nativePath(Maze::savePath());
    fs::remove(path);
    for (auto _ : state) MazeGame::maze()->save();
    if (!fs::exists(path)) state.SkipWithError("nothing was written");
    state.SetItemsProcessed(state.iterations() * Maze::kColumns * Maze::kRows);
}
BENCHMARK(MazeSaveFullMap)->Unit(benchmark::kMillisecond);

}  // namespace
