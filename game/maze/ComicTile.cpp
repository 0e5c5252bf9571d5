/*
 * Plays a comic tile's part in the maze: it turns face up, fills the picture on a modal screen and
 * writes itself as one line of the save. The way back runs through the Maze, which handles the
 * screen's "mc/ok" click.
 */
#include "game/maze/ComicTile.h"

#include <utility>

#include "engine/core/Logger.h"
#include "engine/sprites/Animation.h"
#include "game/core/Screens.h"
#include "gui/Image.h"

ComicTile::ComicTile(const vorl::Vector2& gridPosition, std::string vignette)
    : Tile(gridPosition), vignette_(std::move(vignette))
{
}

void ComicTile::activate()
{
    if (auto* comic = findWidget<vorl::Image>("Comic", "mc/comic")) {
        std::string sequence = isMap() ? "idle" : vignette_;
        vorl::AnimatedSprite* picture = comic->getSprite();
        if (picture != nullptr && picture->getAnimation()->getSequence(sequence) == nullptr) {
            // A save file edited by hand may name a picture the game does not have.
            vorl::Logger::log("The comic vignette \"" + vignette_ +
                                  "\" is not a sequence of \"mc/comic\"; it shows "
                                  "\"idle\" instead.",
                              1);
            sequence = "idle";
        }
        comic->setSequence(sequence, true, 0);
    }
    // Shown even when the picture widget is missing, since the Maze opens the neighbouring tiles
    // on this screen's "mc/ok".
    if (vorl::WidgetHolder* screen = findScreen("Comic")) screen->showModal();
}

std::string ComicTile::toXml() const
{
    return line({{"x", gridX()},
                 {"y", gridY()},
                 {"type", "comic"},
                 {"vignette", vignette_},
                 {"status", isFaceDown() ? "hidden" : "unlocked"}});
}

// Maze::readTiles knows an unlocked map by the sequence name "map".
void ComicTile::reveal() { showFace(isMap() ? "map" : "comic"); }
