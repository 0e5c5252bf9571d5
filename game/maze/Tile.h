#pragma once
// A cell of the maze: an animated sprite of the animation "tile" at depth
// 100 that shows the blank face ("idle") while it is locked and its own face
// once it is unlocked, knows what to do when the player unlocks it, and
// writes itself as one line of the save file. Tiles are made by fromXml and
// owned by the Maze, which draws them itself (they belong to no sprite
// group, and their animations do not advance).
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/Geometry.h"
#include "engine/sprites/AnimatedSprite.h"

class TiXmlElement;

class Tile : public vorl::AnimatedSprite {
public:
    enum Type { GAME = 0, COMIC = 1, TREASURE = 2 };

    static constexpr int kDepth = 100;
    // Cell (x, y) has its top-left corner at (kLeft + kPitch x, kTop + kPitch y).
    static constexpr int kLeft = 100;
    static constexpr int kTop = 80;
    static constexpr int kPitch = 40;

    // At the cell of gridPosition (column, row). The animation "tile" must be
    // loaded; init starts "idle".
    explicit Tile(const vorl::Vector2& gridPosition);
    ~Tile() override;

    virtual int getType() const = 0;
    // What the tile does once it has been unlocked.
    virtual void activate() = 0;
    // The tile's line of the save file, without a line end.
    virtual std::string toXml() const = 0;
    // Shows the tile's face (forwards, stopping on its last frame).
    virtual void reveal() = 0;

    vorl::Vector2 getGridPosition() const { return {x_, y_}; }
    // Face down: the sequence is "idle".
    bool isFaceDown() const { return getSequenceName() == "idle"; }
    static vorl::Vector2 cornerOf(const vorl::Vector2& gridPosition);

    // A new, initialised tile from a "tile" element of a maze file; a game
    // tile's difficulty is raised by chosenDifficulty - 1 (at most 4). It is
    // face up when its status is "unlocked", else face down and hidden.
    // Null for an element that names no kind of tile or lacks what its kind
    // needs (x, y, type; goal; vignette): problem then says why.
    static Tile* fromXml(const TiXmlElement* element, int chosenDifficulty, std::string* problem = nullptr);

protected:
    // "<tile" and each attribute as name="value" (escaped as XML), then " />".
    static std::string line(std::initializer_list<std::pair<const char*, std::string>> attributes);
    // The status of a tile that is shown face down while it may be picked:
    // "unlocked" face up, else "selectable" while visible, "hidden" while not.
    std::string pickableStatus() const;
    std::string gridX() const;
    std::string gridY() const;
    void showFace(const std::string& sequence) { setSequence(sequence, true, 2); }

private:
    float x_;
    float y_;
};
