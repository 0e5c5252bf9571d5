#pragma once
#include <cstdint>

#include "game/maze/Tile.h"

// The tile that completes the maze: the screen fades to black and back while
// the menu music gives way to the fanfare, and the menu controller, woken
// when the screen is black, shows "NormalModeCompleted".
class TreasureTile : public Tile {
public:
    explicit TreasureTile(const vorl::Vector2& gridPosition);

    int getType() const override { return TREASURE; }
    // Adds the bouncing fade (2000 ms each way), the controller's alarm
    // (2000 ms) and the music fader (1500 ms), and makes "nmc/tomenu" usable.
    void activate() override;
    // x, y, type, status.
    std::string toXml() const override;
    // "treasure".
    void reveal() override;

    static constexpr std::uint32_t kFadeMs = 2000;
    static constexpr std::uint32_t kMusicFadeMs = 1500;
};
