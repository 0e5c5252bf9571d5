#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/triggers/Ipol.h"
#include "game/config/GameConfig.h"
#include "game/core/GameEvents.h"

class KGraphic;
namespace vorl {
class Timer;
}  // namespace vorl
class GameLogic;
class Level;
class Maze;

// The game's main object: opens the log, starts the engine with the game's
// display request and the stored configuration, loads the data behind the
// splash screen, applies the stored options, makes the menu controller and
// the maze, and runs the frame loop until the window closes or the engine's
// quit flag is set. It owns the current game mode (at most one at a time),
// the maze and the menu controller, and forwards application events and the
// game events it listens to (codes 2, 4, 8, 16, 32, 64 and 2048) to the mode.
class Game : public vorl::EventSender, public vorl::AppListener, public vorl::GameListener, public vorl::Logger {
public:
    static constexpr int kAppMask = 0x0FFFFFFF;
    static constexpr int kGameMask = EVENT_UNUSED_2 | EVENT_READYGO_OVER | EVENT_LEVEL_ENDED | EVENT_EXPLOSION_OVER |
                                     EVENT_UNUSED_32 | EVENT_GEM_AT_REST | EVENT_GAME_OVER;

    // Game modes by the argument of loadLevel.
    static constexpr int kArcade = 0;  // above 0: Normal (a maze tile's game); below 0: Puzzle
    static constexpr int kPuzzle = -1;

    Game();
    ~Game() override;

    // Start-up, then the frame loop.
    void run();
    // Start-up in its order, with its log lines; throws what the engine and
    // the data loading throw.
    void init() override;
    // Shutdown; does its work once init has started the listeners, and
    // otherwise only undoes what init got to (the engine, the log).
    void release() override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;
    // One pass of the frame loop; false once the loop is to stop.
    bool frame();

    // The menu arrows' swing: deltaMs is the engine clock's last frame time.
    void animateArrows(std::uint32_t deltaMs);
    // Horizontal offset of the two menu arrows, 0 to -25 pixels and back.
    float getArrowOffset() const { return arrowOffset_; }

    // Starts a game mode (the old one goes first) and remembers the choice.
    void loadLevel(int mode);
    // The last mode again.
    void reloadLevel();
    // Deletes the current game mode, if any.
    void deleteLogic();
    GameLogic* getLogic() const { return logic_; }
    // The maze of Normal play; made by init, alive until release.
    Maze* getMaze() const { return maze_; }
    Level* getLevel() const;
    // The mode's score label; a mode must exist.
    void showScore(int shown, int target);
    // The current mode's clock; null without a mode.
    vorl::Timer* getGameTimer() const;

    GameConfig& getConfig() { return config_; }
    // Reads the stored record; false when no copy could be read (the
    // defaults stay).
    bool loadConfig();
    // Writes both copies and refreshes the widgets that show the record. A
    // copy in the program folder that cannot be written is reported in a
    // message box; the other copy is written and the widgets refreshed all
    // the same.
    void saveConfig();

private:
    // Throws when the resource walks found no screen (found is how many they
    // added), naming the data folder that is missing, unreadable or empty.
    static void requireScreens(std::size_t found);
    // While a screen is up from which a game starts (the play menu, the
    // difficulty menu, the maze) the play screen's pictures (and the
    // tutorial's, until it was seen) are decoded ahead, off the drawing
    // thread, and kept, so that a game's first frame only draws. The main
    // menu alone keeps only its own.
    static bool aGameMayStart();
    void keepPlayPicturesReady();

    float arrowOffset_ = 0.0f;
    vorl::LinearIpol<float> arrowIpol_;
    GameLogic* logic_ = nullptr;
    Maze* maze_ = nullptr;
    // Set, the frame loop deletes the mode at the end of the frame's game
    // step; nothing in the game asks for that today.
    bool deleteRequested_ = false;
    // A mode was deleted: the next frame that starts without one takes a
    // census for the event record at its end.
    bool censusDue_ = false;
    GameConfig config_;
    int lastMode_ = kArcade;
    std::vector<KGraphic*> aheadPictures_;  // those asked to be decoded ahead, kept for its room
};

static_assert(Game::kGameMask == 2174, "the codes the Game listens to");
