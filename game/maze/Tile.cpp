/*
 * Builds live tiles from the "tile" elements of a maze file and supplies the text pieces from
 * which tiles write themselves back. fromXml checks what the element's kind needs before it
 * allocates anything, so a refusal leaves nothing to delete; it then makes the subclass,
 * initialises it and sets its face. Reading tells only "unlocked" apart, so a tile saved as
 * "selectable" comes back face down and hidden, just like one saved as "hidden".
 */
#include "game/maze/Tile.h"

#include <tinyxml.h>

#include <algorithm>

#include "game/config/Difficulty.h"
#include "game/maze/ComicTile.h"
#include "game/maze/GameTile.h"
#include "game/maze/TreasureTile.h"
#include "gui/Xml.h"

Tile::Tile(const vorl::Vector2& gridPosition)
    : vorl::AnimatedSprite("tile", kDepth, cornerOf(gridPosition)), x_(gridPosition.x), y_(gridPosition.y)
{
}

Tile::~Tile() = default;

// Cell (7, 0) gives (100 + 40 * 7, 80 + 40 * 0) = (380, 80).
vorl::Vector2 Tile::cornerOf(const vorl::Vector2& gridPosition)
{
    return {static_cast<float>(kLeft) + static_cast<float>(kPitch) * gridPosition.x,
            static_cast<float>(kTop) + static_cast<float>(kPitch) * gridPosition.y};
}

namespace {

// An integer attribute: a number as the engine reads numbers ("12abc" is 12,
// held within int). False when it is missing or does not start with one.
bool numberAttribute(const TiXmlElement* element, const char* name, int& value, std::string* problem)
{
    const char* text = element->Attribute(name);
    const char* digits = text;
    if (digits != nullptr) {
        while (*digits == ' ' || *digits == '\t' || *digits == '\n' || *digits == '\r') ++digits;
        // At most one sign is skipped, so "-3" passes and "+-3" is refused.
        if (*digits == '+' || *digits == '-') ++digits;
    }
    if (digits == nullptr || *digits < '0' || *digits > '9') {
        if (problem != nullptr)
            *problem = text == nullptr ? std::string("it has no \"") + name + "\""
                                       : std::string("its \"") + name + "\" is not a number";
        return false;
    }
    // Converts from the start of the text, not from digits, which already stands past the sign.
    value = vorl::xml::toInt(text);
    return true;
}

}  // namespace

Tile* Tile::fromXml(const TiXmlElement* element, int chosenDifficulty, std::string* problem)
{
    const auto refuse = [&](const std::string& why) -> Tile* {
        if (problem != nullptr) *problem = why;
        return nullptr;
    };
    if (element == nullptr) return refuse("there is no element");
    const char* type = element->Attribute("type");
    if (type == nullptr) return refuse("it has no \"type\"");
    const std::string kind = type;
    if (kind != "game" && kind != "comic" && kind != "treasure")
        return refuse("its type \"" + kind + "\" is none of game, comic and treasure");
    int x = 0;
    int y = 0;
    // The helper has already filled in problem, so null is returned without refuse. When x fails,
    // y is not read.
    if (!numberAttribute(element, "x", x, problem) || !numberAttribute(element, "y", y, problem)) return nullptr;
    const vorl::Vector2 at(static_cast<float>(x), static_cast<float>(y));

    Tile* tile = nullptr;
    if (kind == "comic") {
        const char* vignette = element->Attribute("vignette");
        if (vignette == nullptr) return refuse("it has no \"vignette\"");
        tile = new ComicTile(at, vignette);
    } else if (kind == "treasure") {
        tile = new TreasureTile(at);
    } else {
        int goal = 0;
        if (!numberAttribute(element, "goal", goal, problem)) return nullptr;
        const int base = difficultyFromName(vorl::xml::attribute(element, "difficulty"));
        // Base 2 with choice 3 gives 4; base 3 with choice 4 gives 6, held at 4. The sum is made
        // in long long so that an extreme value cannot overflow before the clamp.
        const long long raised = static_cast<long long>(base) + chosenDifficulty - 1;
        tile = new GameTile(at, static_cast<int>(std::clamp(raised, 1LL, 4LL)), goal);
    }
    // Must come before the face is set, because init starts "idle" and would undo a reveal.
    tile->init();
    if (vorl::xml::attribute(element, "status") == "unlocked") tile->reveal();
    else tile->hide();
    return tile;
}

std::string Tile::line(std::initializer_list<std::pair<const char*, std::string>> attributes)
{
    // TinyXML's printer escapes the values, so any text reads back as it was.
    TiXmlElement element("tile");
    for (const auto& [name, value] : attributes) element.SetAttribute(name, value);
    return vorl::xml::print(element);
}

std::string Tile::pickableStatus() const
{
    if (!isFaceDown()) return "unlocked";
    return isVisible() ? "selectable" : "hidden";
}

// The cast to int makes the text "7"; to_string on the float would give "7.000000".
std::string Tile::gridX() const { return std::to_string(static_cast<int>(x_)); }

std::string Tile::gridY() const { return std::to_string(static_cast<int>(y_)); }
