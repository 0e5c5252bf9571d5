/*
 * Carries a finished game over to its result screen. The constructor does the deciding: it picks
 * screen and melody, casts the result event if there is one, stores a record and replaces the lost
 * gem by a break sprite. start stops the game's sounds, update waits for the melody and then the
 * skull, and finish removes the game mode and moves on. The serial taken at construction guards
 * the later steps, since the Level may be gone or replaced by then.
 */
#include "game/triggers/FinishTrigger.h"

#include "Platform.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/core/GameEvents.h"
#include "game/core/Placement.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "gui/ImageButton.h"

using vorl::Singleton;

namespace {

Level* currentLevel() { return Singleton<Game>::isCreated() ? Singleton<Game>::instance()->getLevel() : nullptr; }

vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }

}  // namespace

FinishTrigger::FinishTrigger(Gem* gem, bool won, bool recordsHighScore, vorl::AnimatedSprite* const* skull)
    : vorl::Trigger(0, kNoEnd), skull_(skull)
{
    if (Level* level = currentLevel()) levelSerial_ = level->getSerial();
    setButtonState("InGame", "ig/quit", vorl::BUTTON_DISABLED);
    Game* game = Singleton<Game>::instance();
    if (plat::isTakingCensus()) {
        const GameLogic* mode = game->getLogic();
        plat::recordEvent("result", std::string(won ? "won" : "lost") + " score " +
                                        std::to_string(mode != nullptr ? mode->getScore() : 0));
    }
    if (won) {
        screen_ = Singleton<vorl::VariableManager>::instance()->getb("puzzlemode_aux") ? "PuzzleWin" : "NormalWin";
        melody_ = "winmelody.ogg";
        castGameEvent(EVENT_LEVEL_WON);
    } else {
        melody_ = "losemelody.ogg";
        if (recordsHighScore) {
            screen_ = "ArcadeLose";
            GameConfig& config = game->getConfig();
            GameLogic* mode = game->getLogic();
            const std::uint32_t score = mode != nullptr ? mode->getScore() : 0;
            // Without a mode the score is 0, which beats no stored score of 0 or more, so mode is
            // not null inside the record branch. An equal score is no record: 500 against 500
            // keeps the old entry.
            const bool record = score > config.bestScore;
            if (record) {
                config.bestScore = score;
                config.bestTime = static_cast<std::uint32_t>(mode->getSeconds());
                config.bestDifficulty = config.difficulty;
                game->saveConfig();
            }
            // Set for both outcomes, so widgets shown for an earlier record are hidden again.
            setWidgetShown(screen_, "al/newrecord", record);
            setWidgetShown(screen_, "al/addtoranking", record);
        } else {
            screen_ = "NormalLose";
            castGameEvent(EVENT_LEVEL_LOST);
        }
        if (gem != nullptr) {
            // Name, depth and place are read from the gem here, which is why it is deleted only at
            // the end of the constructor.
            break_ = new vorl::AnimatedSprite(gem->breakAnimName(), gem->getZ() + 1000, gem->getPosition());
            break_->init();
            Singleton<vorl::SpriteManager>::instance()->getGroup("Gems")->add(break_);
            centreOn(*break_, vorl::Vector2(centreOf(*gem).x, 140.0f));
        }
    }
    delete gem;
}

FinishTrigger::~FinishTrigger() { vorl::safeDelete(break_); }

vorl::AnimatedSprite* FinishTrigger::skull() const
{
    // skull_ points into the Level, so it may be read only while that same Level exists; the
    // serial tells it from a later one.
    const Level* level = currentLevel();
    if (level == nullptr || level->getSerial() != levelSerial_) return nullptr;
    return *skull_;
}

void FinishTrigger::start(std::uint32_t now)
{
    vorl::Trigger::start(now);
    if (break_ != nullptr) {
        break_->setSequence("break", true, 0);
        sounds()->play("gembreak.ogg");
    }
    sounds()->stop("roce.loop.ogg");
    sounds()->stop("game.music.ogg");
    sounds()->stop("gameacc.music.ogg");
}

void FinishTrigger::update(std::uint32_t now)
{
    // This test lets two kinds of pass through: before the melody has started and after it has run
    // out. Only in the second case is the skull looked at; without melodyStarted_ the melody would
    // begin again each time it stopped.
    if (sounds()->isPlaying(melody_)) return;
    if (!melodyStarted_) {
        melodyStarted_ = true;
        sounds()->play(melody_);
        return;
    }
    vorl::AnimatedSprite* s = skull();
    if (s == nullptr || !s->isPlaying()) endTime() = 0;
}

void FinishTrigger::finish(std::uint32_t now)
{
    vorl::Trigger::finish(now);
    // Cleared before the test below, so input comes back even when the game is already gone.
    Singleton<vorl::InputManager>::instance()->inputLock() = false;
    if (skull() == nullptr) return;
    if (screen_ == "ArcadeLose" || screen_ == "PuzzleWin") {
        // The in-game labels are copied before deleteLogic removes the mode they report on.
        setLabelText(screen_, "al/score", labelText("InGame", "ig/score"));
        setLabelText(screen_, "al/time", labelText("InGame", "ig/time"));
    }
    vorl::safeDelete(break_);
    Singleton<Game>::instance()->deleteLogic();
    if (screen_ == "NormalWin") {
        // As if the player had pressed "nw/next".
        if (auto* next = findWidget<vorl::InteractiveWidget>("NormalWin", "nw/next")) {
            vorl::GuiEvent press(vorl::GUI_CLICKED);
            Singleton<GuiController>::instance()->handleEvent(next, &press);
        }
    } else {
        showScreen(screen_);
    }
}
