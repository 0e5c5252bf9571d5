#pragma once
#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"
#include "gui/GuiListener.h"

// The maze of Normal play: the 15 x 11 grid of tiles drawn on the "Maze"
// screen at depth 75, the tiles the player may unlock next, and the save file
// "data\mazes\save.maze.xml". Made and initialised once by the Game, which
// queues it for drawing every frame (it is drawn only while visible).
//
// This is the interface the rest of the game calls; the grid, loading,
// saving and the event handling are filled in with the maze itself.
class Maze : public vorl::Overlay,
             public vorl::MouseListener,
             public vorl::GameListener,
             public vorl::KeyListener,
             public vorl::GuiListener {
public:
    static constexpr int kDepth = 75;

    Maze();
    ~Maze() override;

    void init() override;
    void release() override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    // A new maze (the next map in turn, at the configured difficulty) or the
    // saved one (continued).
    void load(bool continued);
    // Writes the save file; nothing while the start tile is still face down.
    void save();
};
