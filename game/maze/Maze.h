#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"
#include "engine/triggers/Ipol.h"
#include "gui/GuiListener.h"

class Tile;

// The maze of Normal play: the 15 x 11 grid of tiles drawn on the "Maze"
// screen at depth 75, the tiles the player may unlock next, and the save file
// "data\mazes\save.maze.xml". Made and initialised once by the Game, which
// queues it for drawing every frame (it is drawn only while visible).
//
// Winning the game behind a tile (game event 256) makes the face-down tiles
// next to it selectable: they are shown and blink. A click on one unlocks it
// (UnlockTileTrigger) and the maze takes no more input until the tile is
// unlocked (1024; for the treasure, not at all). Losing or leaving the game
// (512) turns the tile face down and selectable again. The maze is saved
// when its screen is hidden and after each change of progress.
//
// It acts only while the BOOL variable "mazemode" is true, and while it is
// hidden only on GUI and game events.
class Maze : public vorl::Overlay,
             public vorl::MouseListener,
             public vorl::GameListener,
             public vorl::KeyListener,
             public vorl::GuiListener {
public:
    static constexpr int kDepth = 75;
    static constexpr int kColumns = 15;
    static constexpr int kRows = 11;
    static constexpr int kStartX = 7;
    static constexpr int kStartY = 0;
    static constexpr int kMaps = 10;
    static constexpr int kEscapeKey = 24;
    // A maze of 165 cells takes a few tens of kilobytes; a map or save file
    // above this is refused before it is parsed.
    static constexpr std::uint64_t kMaxFileBytes = std::uint64_t{1} << 20;

    Maze();
    ~Maze() override;

    // Starts the four listener parts and subscribes to the screen "Maze"
    // (shown, hidden) and to "mc/ok" of "Comic"; the grid is empty.
    void init() override;
    // Deletes the tiles, casts game event 128, stops listening.
    void release() override;
    // The blink: every selectable tile gets the blink value as alpha. time is
    // the engine time in ms.
    void update(int time) override;
    // The visible tiles in grid order (column by column).
    void render() override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // A new maze (the next map in turn, at the configured difficulty) or the
    // saved one (continued). False when the file could not be read or has no
    // tile at the start position (7, 0): the maze is then empty, and the
    // reason is in the log.
    bool load(bool continued);
    // Writes the save file, replacing the old one whole; nothing while the
    // start tile is still face down or its game is being played. A failed
    // write is logged and leaves the old file as it was.
    void save();
    // The face-down tiles left, right, above and below the tile become
    // selectable (shown, and listed once); the start arrow goes.
    void showAdjacent(Tile* tile);

    static bool isInGrid(int x, int y) { return x >= 0 && x < kColumns && y >= 0 && y < kRows; }
    // Engine paths of the save file and of map n (1..10).
    static std::string savePath();
    static std::string mapPath(int n);

    // Null outside the grid or where the map has no tile.
    Tile* getTile(int x, int y) const { return isInGrid(x, y) ? grid_[x][y] : nullptr; }
    const std::vector<Tile*>& getSelectable() const { return selectable_; }
    Tile* getCurrentTile() const { return current_; }
    bool isInputEnabled() const { return inputEnabled_; }
    float getBlinkValue() const { return blink_; }

private:
    void handleClick(const vorl::Vector2& at);
    void handleGameEvent(int code);
    void handleGuiEvent(vorl::EventSender* sender, int code);
    void deleteTiles();
    bool isSelectable(const Tile* tile) const;
    void dropSelectable(const Tile* tile);
    void showAll();
    // Reads the file's tiles into the grid; false (logged) when the file
    // cannot be read.
    bool readTiles(const std::string& path, int chosenDifficulty, std::vector<Tile*>& unlocked, bool& mapRevealed);

    Tile* current_ = nullptr;
    Tile* grid_[kColumns][kRows] = {};
    std::vector<Tile*> selectable_;
    // A game tile lost (512) whose game may be retried from the result
    // screen: a win without a current tile is that tile's.
    Tile* retry_ = nullptr;
    float blink_ = 1.0f;
    vorl::LinearIpol<float> blinkIpol_;
    std::uint32_t lastUpdate_ = 0;
    bool inputEnabled_ = true;
};
