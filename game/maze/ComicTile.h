#pragma once
#include <string>

#include "game/maze/Tile.h"

// A tile that shows a picture vignette on the screen "Comic". The vignette
// "map" also reveals the whole maze.
class ComicTile : public Tile {
public:
    ComicTile(const vorl::Vector2& gridPosition, std::string vignette);

    int getType() const override { return COMIC; }
    // "mc/comic" plays the vignette's sequence ("idle" for the map), then
    // "Comic" is shown modally; its "mc/ok" leads back to the maze. A
    // vignette that the picture lacks is logged and "idle" shown instead.
    void activate() override;
    // x, y, type, vignette, status; a face-down comic tile is always "hidden".
    std::string toXml() const override;
    // "map" for the map, else "comic".
    void reveal() override;

    const std::string& getVignette() const { return vignette_; }
    bool isMap() const { return vignette_ == "map"; }

private:
    std::string vignette_;
};
