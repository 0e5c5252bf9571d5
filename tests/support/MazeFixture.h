#pragma once
// The whole game in process (GameTest) with maze maps of the test's own in
// its program folder, and the steps the menus take for Normal play.
#include <string>
#include <vector>

#include "support/GameFixture.h"

class Maze;
class Tile;

namespace vorl::testkit {

class MazeTest : public GameTest {
protected:
    Maze* maze() { return game()->getMaze(); }

    // The file in the program folder's "data/mazes".
    std::string mazeFile(const std::string& name) const { return dir.file("data/mazes/" + name); }
    // Map n made of these lines between "<maze>" and "</maze>".
    void writeMap(int n, const std::string& tileLines);
    void writeSave(const std::string& tileLines);
    std::string saveText() const;
    bool saveExists() const;

    // As a difficulty button does in Normal play: the next map in turn at
    // that difficulty, the screen "Maze" shown over the hidden main menu.
    // False when the maze refused its map (nothing is shown then).
    bool startNewMaze(int difficulty);
    // As "m/continue" does.
    bool continueMaze();

    // A left click on the centre of cell (x, y).
    void clickCell(int x, int y);
    Tile* tile(int x, int y);
    // The cells of columns x0..x1 and rows y0..y1, one row a line: '.' no
    // tile, '#' face down and hidden, '?' selectable, 'o' face down and
    // shown but not selectable, '*' the current tile (face up), 'U' face up.
    std::string cells(int x0, int x1, int y0, int y1);
    // The grid cells of the selectable tiles in their order, "(x,y)".
    std::vector<std::string> selectableCells();

    // The log's entries from the given one on.
    std::vector<std::string> logSince(std::size_t first) const;

    void beforeStart() override;
};

}  // namespace vorl::testkit
