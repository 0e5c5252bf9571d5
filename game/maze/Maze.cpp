/*
 * Runs the board between games: tiles are read from an XML map or save, those that may be unlocked
 * blink, and a click hands one to an UnlockTileTrigger. The outcome returns as a game event or as
 * the click that closes a comic; progress opens the neighbours, a loss puts the tile back among
 * the selectable ones. The grid owns the tiles, while current_, retry_ and selectable_ merely
 * point into it and must be cleared or corrected whenever a tile is deleted. Input stays closed
 * from the click until the unlock is reported.
 */
#include "game/maze/Maze.h"

#include <tinyxml.h>

#include <algorithm>

#include "KAppTools.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/core/XmlFile.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/core/DataFolders.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/maze/ComicTile.h"
#include "game/maze/GameTile.h"
#include "game/maze/Tile.h"
#include "game/triggers/UnlockTileTrigger.h"
#include "gui/Xml.h"

using vorl::Logger;
using vorl::Singleton;

namespace {

const char* const kMenuMusic = "menu.music.ogg";

// Accepts null and tiles of other kinds, for which the cast gives null and the answer is false.
bool inPlay(const Tile* tile)
{
    const auto* game = dynamic_cast<const GameTile*>(tile);
    return game != nullptr && game->isInPlay();
}

void setInPlay(Tile* tile, bool inPlay)
{
    if (auto* game = dynamic_cast<GameTile*>(tile)) game->setInPlay(inPlay);
}

std::string cellText(const vorl::Vector2& p)
{
    return "(" + std::to_string(static_cast<long long>(p.x)) + ", " + std::to_string(static_cast<long long>(p.y)) + ")";
}

}  // namespace

// The game event mask must name each event that handleGameEvent acts on. The interpolator gets the
// address of blink_, which update then reads.
Maze::Maze()
    : vorl::Overlay(kDepth, vorl::Rect()), vorl::MouseListener(vorl::MouseEvent::LEFT_RELEASED),
      vorl::GameListener(EVENT_LEVEL_WON | EVENT_LEVEL_LOST | EVENT_TILE_UNLOCKED), vorl::KeyListener(1),
      blinkIpol_(&blink_, 1.0f, 0.5f, 1.0)
{
}

// Destructors are noexcept by default, so an engine exception that left this one would end the
// program; it is dropped instead.
Maze::~Maze()
{
    try {
        Maze::release();
    } catch (const vorl::Exception&) {
    }
}

void Maze::init()
{
    vorl::Overlay::init();
    vorl::MouseListener::init();
    vorl::GameListener::init();
    vorl::KeyListener::init();
    vorl::GuiListener::init();
    vorl::GuiListener::listen("Maze", vorl::GUI_SHOWN | vorl::GUI_HIDDEN);
    vorl::GuiListener::listen("mc/ok", vorl::GUI_CLICKED);
    blinkIpol_.reset(1.0f, 0.5f, 1.0, false);
    blink_ = 1.0f;
    // The first update after this measures its step from here, not from an earlier life of the
    // maze.
    lastUpdate_ = Singleton<vorl::Engine>::instance()->getTime();
}

void Maze::release()
{
    // A repeated release does nothing, so load can call it at any time and the destructor can
    // follow an explicit release.
    if (!vorl::Overlay::isInitialised()) return;
    deleteTiles();
    // The cast goes through the Engine's instance, which may be gone already when the maze is
    // destroyed.
    if (Singleton<vorl::Engine>::isCreated()) castGameEvent(EVENT_MAZE_RELEASED);
    vorl::GuiListener::release();
    vorl::KeyListener::release();
    vorl::GameListener::release();
    vorl::MouseListener::release();
    vorl::Overlay::release();
}

void Maze::deleteTiles()
{
    for (auto& column : grid_)
        for (Tile*& cell : column) {
            delete cell;
            cell = nullptr;
        }
    // These pointed at the tiles just deleted; update and handleClick would otherwise follow them.
    current_ = nullptr;
    retry_ = nullptr;
    selectable_.clear();
}

std::string Maze::savePath() { return KAppTools::makeFilePath(std::string(kMazeFolder) + "save.maze.xml"); }

// Map 3 is "maze3.maze.xml". The number is not checked here; load keeps it within 1..kMaps.
std::string Maze::mapPath(int n)
{
    return KAppTools::makeFilePath(std::string(kMazeFolder) + "maze") + std::to_string(n) + ".maze.xml";
}

// ---- drawing

void Maze::update(int time)
{
    const auto now = static_cast<std::uint32_t>(time);
    // The unsigned difference stays right when the millisecond count wraps: from 4294967290 to 4
    // is 10 ms, which gives a step of 0.01 s.
    blinkIpol_.update(static_cast<double>(now - lastUpdate_) / 1000.0);
    lastUpdate_ = now;
    for (Tile* tile : selectable_) tile->setAlpha(blink_);
}

void Maze::render()
{
    vorl::Overlay::render();
    for (auto& column : grid_)
        for (Tile* tile : column)
            if (tile != nullptr && tile->isVisible() && tile->getImage() != nullptr) tile->render();
}

// ---- selectability

bool Maze::isSelectable(const Tile* tile) const
{
    return std::find(selectable_.begin(), selectable_.end(), tile) != selectable_.end();
}

void Maze::dropSelectable(const Tile* tile)
{
    selectable_.erase(std::remove(selectable_.begin(), selectable_.end(), tile), selectable_.end());
}

// Does nothing for null, which current_ may be when the caller passes it on. From the start tile
// (7, 0) the candidates are (6, 0), (8, 0) and (7, 1); (7, -1) lies outside the grid, so getTile
// answers null.
void Maze::showAdjacent(Tile* tile)
{
    if (tile == nullptr) return;
    const vorl::Vector2 at = tile->getGridPosition();
    static const int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : kSteps) {
        const int x = static_cast<int>(at.x + static_cast<float>(step[0]));
        const int y = static_cast<int>(at.y + static_cast<float>(step[1]));
        Tile* next = getTile(x, y);
        // A tile can border two unlocked ones; the look-up in selectable_ keeps it from being
        // listed twice.
        if (next == nullptr || !next->isFaceDown() || isSelectable(next)) continue;
        next->show();
        selectable_.push_back(next);
    }
    setWidgetShown("Maze", "m/arrow", false);
}

// Makes the layout visible without touching selectable_, so the extra tiles neither blink nor
// react to clicks.
void Maze::showAll()
{
    for (auto& column : grid_)
        for (Tile* tile : column)
            if (tile != nullptr) tile->show();
}

// ---- events

bool Maze::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    if (!Singleton<vorl::VariableManager>::instance()->getb("mazemode")) return false;
    const int type = event->getType();
    // The screen's shown event arrives while the overlay is still hidden and is what shows it, so
    // GUI events must pass. Game events pass as well, so that results count whether or not the
    // maze is visible.
    if (!isVisible() && type != vorl::Event::GUI && type != vorl::Event::GAME) return false;
    switch (type) {
    case vorl::Event::MOUSE: {
        auto* mouse = dynamic_cast<vorl::MouseEvent*>(event);
        if (!inputEnabled_ || mouse == nullptr || (mouse->getCode() & vorl::MouseEvent::LEFT_RELEASED) == 0)
            return false;
        handleClick(mouse->getPosition());
        return true;
    }
    case vorl::Event::KEY: {
        if (!inputEnabled_) return false;
        auto* key = dynamic_cast<vorl::KeyEvent*>(event);
        if (key != nullptr && key->getCode() == 1 && key->getKey() == kEscapeKey) {
            // Hiding the screen comes back as a GUI event, and handleGuiEvent then hides the
            // overlay and saves.
            hideScreen("Maze");
            showScreen("MainMenu");
        }
        return true;
    }
    case vorl::Event::GAME: handleGameEvent(event->getCode()); return true;
    case vorl::Event::GUI: handleGuiEvent(sender, event->getCode()); return true;
    default: return false;
    }
}

void Maze::handleClick(const vorl::Vector2& at)
{
    // Neighbouring tiles share an edge, and the hit test takes edges in: the
    // first tile hit is the one unlocked.
    Tile* clicked = nullptr;
    for (Tile* tile : selectable_) {
        if (tile != current_ && tile->getRect().contains(at)) {
            clicked = tile;
            break;
        }
    }
    if (clicked == nullptr) return;
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new UnlockTileTrigger(clicked));
    // Out of the list, the tile no longer gets the blink's alpha and cannot be clicked a second
    // time.
    dropSelectable(clicked);
    current_ = clicked;
    retry_ = nullptr;
    // Marks game tiles only. Until the flag is cleared, a save writes the tile as not yet
    // unlocked.
    setInPlay(clicked, true);
    inputEnabled_ = false;
}

void Maze::handleGameEvent(int code)
{
    switch (code) {
    // A retry that is lost again arrives with current_ null and returns at once, which leaves
    // retry_ in place for the next attempt.
    case EVENT_LEVEL_LOST:
        // A tile whose game was won stays won; the treasure (never played)
        // goes face down as well.
        if (current_ == nullptr || (current_->getType() == Tile::GAME && !inPlay(current_))) return;
        setInPlay(current_, false);
        current_->setSequence("idle", true, 0);
        if (!isSelectable(current_)) selectable_.push_back(current_);
        retry_ = current_->getType() == Tile::GAME ? current_ : nullptr;
        // With no current tile, a later win that no click preceded is recognised as the retry's.
        current_ = nullptr;
        save();
        return;
    case EVENT_LEVEL_WON:
        if (current_ == nullptr && retry_ != nullptr) {
            // The retried game of a lost tile: the tile is won after all.
            current_ = retry_;
            dropSelectable(current_);
            // The blink may have left the tile partly transparent, and update no longer reaches it
            // now that it is off the list.
            current_->setAlpha(1.0f);
            current_->reveal();
        }
        retry_ = nullptr;
        if (current_ == nullptr) return;
        // Must come before save: a tile in play is written face down, and a start tile in play
        // stops the save altogether. current_ stays set, so a level-lost event that follows finds
        // a won tile and changes nothing.
        setInPlay(current_, false);
        showAdjacent(current_);
        save();
        return;
    case EVENT_TILE_UNLOCKED:
        if (current_ == nullptr || current_->getType() != Tile::TREASURE) inputEnabled_ = true;
        return;
    default: return;
    }
}

void Maze::handleGuiEvent(vorl::EventSender* sender, int code)
{
    auto* widget = dynamic_cast<vorl::Widget*>(sender);
    const std::string name = widget != nullptr ? widget->getName() : std::string();
    // A comic has no game to win, so this click does for it what EVENT_LEVEL_WON does for a game
    // tile: open the neighbours, then save.
    if (name == "mc/ok") {
        showAdjacent(current_);
        hideScreen("Comic");
        const auto* comic = dynamic_cast<const ComicTile*>(current_);
        if (comic != nullptr && comic->isMap()) showAll();
        save();
    } else if (name == "Maze") {
        if (code == vorl::GUI_SHOWN) {
            show();
            vorl::SoundManager* sounds = Singleton<vorl::SoundManager>::instance();
            // Music that is already playing goes on instead of starting again.
            if (!sounds->isPlaying(kMenuMusic)) sounds->play(kMenuMusic);
            inputEnabled_ = true;
        } else {
            hide();
            save();
        }
    }
}

// ---- files

bool Maze::load(bool continued)
{
    Logger::log("Loading maze", 3);
    // Starting over empties the grid, the selectable list and the current and retry tiles, so
    // nothing of the previous maze mixes with the file's tiles.
    release();
    init();
    std::string path;
    int chosenDifficulty = 1;
    if (continued) {
        path = savePath();
    } else {
        GameConfig& config = Singleton<Game>::instance()->getConfig();
        int next = config.mazeNumber + 1;
        // The maps go round: 9 leads to 10, and 10 back to 1. A stored number beyond the range,
        // such as 200, also leads to 1.
        if (next > kMaps) next = 1;
        // Advanced before the file is read, so a map that fails to load is not the one tried next.
        config.mazeNumber = static_cast<std::uint8_t>(next);
        path = mapPath(next);
        chosenDifficulty = config.difficulty;
    }
    Logger::log("Loading XML doc " + path, 3);
    std::vector<Tile*> unlocked;
    bool mapRevealed = false;
    if (!readTiles(path, chosenDifficulty, unlocked, mapRevealed)) return false;

    Tile* start = grid_[kStartX][kStartY];
    if (start == nullptr) {
        Logger::log(path + " has no tile at the start position (7, 0); the maze is not played.", 0);
        deleteTiles();
        return false;
    }
    // No unlocked tile means a map that has not been started: the start tile is then the one
    // choice, and the arrow points it out.
    if (unlocked.empty()) {
        Logger::log("New maze", 3);
        start->show();
        selectable_.push_back(start);
        start->setSequence("idle", true, 0);
        setWidgetShown("Maze", "m/arrow", true);
    } else {
        Logger::log("Showing adjacent tiles to unlocked", 3);
        // The save does not list the selectable tiles; they are worked out again from the
        // neighbours of the unlocked ones.
        for (Tile* tile : unlocked) showAdjacent(tile);
    }
    if (mapRevealed) showAll();
    Logger::log("Loading maze .. OK", 3);
    return true;
}

namespace {

// What a load says about a file in the log, within bounds: a file far
// beyond what a maze holds must not fill the disk with lines about itself.
class TileLog {
public:
    explicit TileLog(const std::string& path) : path_(path) {}
    // How much was left out, when anything was.
    void finish()
    {
        if (unechoed_ == 0 && unwarned_ == 0) return;
        Logger::log(path_ + " holds more than a maze can: " + std::to_string(unechoed_) + " more tile elements and " +
                        std::to_string(unwarned_) + " more warnings are not listed.",
                    1);
    }
    // The element's text, for as many elements as the grid has cells.
    void echo(const TiXmlElement& element)
    {
        // The limit is 15 x 11 = 165 elements: of 200 in a file, 165 are printed and 35 are only
        // counted for finish.
        if (echoed_ < Maze::kColumns * Maze::kRows) {
            ++echoed_;
            Logger::log(vorl::xml::print(element), 3);
        } else {
            ++unechoed_;
        }
    }
    void warn(const std::string& text)
    {
        // Counted apart from the echoed elements, so a long file can still report its first ten
        // problems.
        if (warned_ < kWarnings) {
            ++warned_;
            Logger::log(path_ + ": " + text, 1);
        } else {
            ++unwarned_;
        }
    }

private:
    static constexpr int kWarnings = 10;
    std::string path_;
    int echoed_ = 0;
    int warned_ = 0;
    long long unechoed_ = 0;
    long long unwarned_ = 0;
};

}  // namespace

// Fills the grid and collects the face-up tiles in unlocked. A faulty element costs only itself:
// it is logged and the reading goes on. When two tiles name the same cell, the later one stays.
bool Maze::readTiles(const std::string& path, int chosenDifficulty, std::vector<Tile*>& unlocked, bool& mapRevealed)
{
    TiXmlDocument document;
    std::string problem;
    if (!vorl::xml::loadFile(document, path, &problem, kMaxFileBytes, "a maze file")) {
        Logger::log(path + " could not be read: " + problem, 0);
        return false;
    }
    Logger::log("Creating tiles", 3);
    TileLog log(path);
    for (const TiXmlElement* element = document.RootElement()->FirstChildElement("tile"); element != nullptr;
         element = element->NextSiblingElement("tile")) {
        log.echo(*element);
        Tile* tile = Tile::fromXml(element, chosenDifficulty, &problem);
        if (tile == nullptr) {
            log.warn("a tile element was skipped: " + problem + ".");
            continue;
        }
        const vorl::Vector2 at = tile->getGridPosition();
        // Written as a negated "inside" test so that a NaN coordinate, for which every comparison
        // is false, is refused too. It must precede the casts to int that index the grid; 14.5
        // passes and lands in column 14.
        if (!(at.x >= 0.0f && at.x < kColumns && at.y >= 0.0f && at.y < kRows)) {
            log.warn("the tile at " + cellText(at) + " lies outside the 15 x 11 grid and was skipped.");
            delete tile;
            continue;
        }
        const auto* game = dynamic_cast<const GameTile*>(tile);
        if (game != nullptr && game->getGoal() <= 0)
            log.warn("the game tile at " + cellText(at) + " has a goal of " + std::to_string(game->getGoal()) +
                     ", so its game can never be won.");
        Tile*& cell = grid_[static_cast<int>(at.x)][static_cast<int>(at.y)];
        if (cell != nullptr) {
            log.warn("the tile at " + cellText(at) + " replaces an earlier one.");
            // load walks this list afterwards, so the replaced tile has to leave it before it is
            // deleted.
            unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), cell), unlocked.end());
            delete cell;
        }
        cell = tile;
        if (tile->getSequenceName() == "map") mapRevealed = true;
        // Visibility stands for "unlocked" only at this point: load shows face-down tiles as well,
        // but not until every tile has been read.
        if (tile->isVisible()) unlocked.push_back(tile);
    }
    log.finish();
    return true;
}

void Maze::save()
{
    const Tile* start = grid_[kStartX][kStartY];
    // A new maze in which nothing has been won yet does not overwrite the earlier save, even when
    // its screen is hidden.
    if (start == nullptr || start->isFaceDown() || inPlay(start)) return;
    std::string text = "<maze>\n";
    for (auto& column : grid_)
        for (const Tile* tile : column)
            if (tile != nullptr) text += tile->toXml() + "\n";
    text += "</maze>\n";
    const std::string path = savePath();
    // The text is complete in memory before the file is touched, so the old save is replaced in a
    // single step.
    const plat::FileWrite written = plat::replaceFile(path, text.data(), text.size());
    if (!written)
        Logger::log("The maze could not be saved to " + path + ": " + written.problem +
                        (written.oldKept ? "; the earlier save file is kept." : "."),
                    1);
}
