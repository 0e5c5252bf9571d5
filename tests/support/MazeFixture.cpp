/*
 * Runs the whole game on maze maps that the test writes, enters a maze by the steps the menus
 * take, and turns the board into text for comparison. A map or save has to be in the program
 * folder before startNewMaze or continueMaze loads it. Clicks go through the scripted pointer,
 * while the text helpers read the live Maze directly.
 */
#include "support/MazeFixture.h"

#include <algorithm>

#include "engine/core/Geometry.h"
#include "engine/core/Singleton.h"
#include "engine/variables/Variable.h"
#include "game/core/Screens.h"
#include "game/maze/Maze.h"
#include "game/maze/Tile.h"

namespace vorl::testkit {

void MazeTest::beforeStart()
{
    // The maps of the data tree are the shipped ones; each test writes its own.
    GameConfig config;
    config.tips = 0;
    config.progress = GameConfig::kTutorialDone;
    storeConfig(config);
}

void MazeTest::writeMap(int n, const std::string& tileLines)
{
    writeFile(mazeFile("maze" + std::to_string(n) + ".maze.xml"), "<maze>\n" + tileLines + "</maze>\n");
}

void MazeTest::writeSave(const std::string& tileLines)
{
    writeFile(mazeFile("save.maze.xml"), "<maze>\n" + tileLines + "</maze>\n");
}

std::string MazeTest::saveText() const { return readFile(mazeFile("save.maze.xml")); }

bool MazeTest::saveExists() const { return fileExists(mazeFile("save.maze.xml")); }

bool MazeTest::startNewMaze(int difficulty)
{
    game()->getConfig().difficulty = static_cast<std::uint8_t>(difficulty);
    Singleton<VariableManager>::instance()->setb("mazemode", true);
    // A refused map returns before the screens change, but the difficulty and "mazemode" stay as
    // set above.
    if (!maze()->load(false)) return false;
    showScreen("Maze");
    hideScreen("MainMenu");
    frame();
    return true;
}

bool MazeTest::continueMaze()
{
    Singleton<VariableManager>::instance()->setb("mazemode", true);
    Singleton<VariableManager>::instance()->setb("puzzlemode", false);
    Singleton<VariableManager>::instance()->setb("puzzlemode_aux", false);
    hideScreen("MazeMenu");
    // By now MazeMenu is hidden and the variables are set; a refused save undoes neither.
    if (!maze()->load(true)) return false;
    showScreen("Maze");
    hideScreen("MainMenu");
    frame();
    return true;
}

void MazeTest::clickCell(int x, int y)
{
    const Vector2 corner = Tile::cornerOf(Vector2(static_cast<float>(x), static_cast<float>(y)));
    // Half a pitch on both axes moves from the cell's corner to its middle.
    clickAt(corner.x + Tile::kPitch / 2.0f, corner.y + Tile::kPitch / 2.0f);
}

Tile* MazeTest::tile(int x, int y) { return maze()->getTile(x, y); }

std::string MazeTest::cells(int x0, int x1, int y0, int y1)
{
    std::string out;
    const std::vector<Tile*>& selectable = maze()->getSelectable();
    // Both ends are included: cells(0, 2, 0, 1) gives two lines of three characters, each closed
    // by a newline.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const Tile* t = tile(x, y);
            char c = '.';
            if (t == nullptr) c = '.';
            else if (t == maze()->getCurrentTile()) c = '*';
            else if (!t->isFaceDown()) c = 'U';
            else if (std::find(selectable.begin(), selectable.end(), t) != selectable.end()) c = '?';
            else c = t->isVisible() ? 'o' : '#';
            out += c;
        }
        out += '\n';
    }
    return out;
}

std::vector<std::string> MazeTest::selectableCells()
{
    std::vector<std::string> out;
    for (const Tile* t : maze()->getSelectable()) {
        const Vector2 p = t->getGridPosition();
        out.push_back("(" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")");
    }
    return out;
}

std::vector<std::string> MazeTest::logSince(std::size_t first) const
{
    std::vector<std::string> all = logEntries();
    // Clamping first keeps the start iterator within the vector: 7 with five entries gives an
    // empty result.
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(first, all.size())), all.end());
}

}  // namespace vorl::testkit
