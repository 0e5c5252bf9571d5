/*
 * Drives one game through a shared base and three modes that differ in speed, score display and
 * board setup. A mode's init calls the base's, then makes its Level; paused_ starts out true, and
 * EVENT_READYGO_OVER starts the clocks. RUN then counts the seconds, sends EVENT_TICK at a rate
 * set by speedLevel_ and updates the Level. Events and input steer it through paused_, fastFall_
 * and resumeAfterSpin_, while named variables such as "fall_steps" and "puzzlemode" carry settings
 * outside the class.
 */
#include "game/modes/GameLogic.h"

#include <algorithm>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/config/Difficulty.h"
#include "game/core/GameEvents.h"
#include "game/core/Screens.h"
#include "game/triggers/HandleNextGem.h"
#include "game/triggers/SoundFader.h"
#include "gui/ImageButton.h"

using vorl::Logger;
using vorl::Singleton;

namespace {

vorl::Engine* engine() { return Singleton<vorl::Engine>::instance(); }
vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }
int configuredDifficulty() { return Singleton<Game>::instance()->getConfig().difficulty; }

const char* const kInGame = "InGame";

}  // namespace

// 75 seconds give "01:15". Minutes are not split into hours, so 3600 seconds give "60:00".
std::string clockText(int seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

// The product is widened to 64 bits because score * 100 no longer fits 32 bits above 42,949,672.
// The division rounds down, so 199 of 200 gives 99, and 100 appears only once the goal is reached.
int goalPercent(std::uint32_t score, std::uint32_t target)
{
    if (target == 0) return 0;
    const std::uint64_t percent = static_cast<std::uint64_t>(score) * 100u / target;
    return percent > 100 ? 100 : static_cast<int>(percent);
}

GameLogic::GameLogic()
    : vorl::GameListener(0), vorl::KeyListener(1), vorl::MouseListener(vorl::MouseEvent::RIGHT_RELEASED),
      clockMark_(engine()->getTime())
{
}

GameLogic::~GameLogic() { GameLogic::release(); }

// The speed and score text are starting values that a mode may replace afterwards: Arcade goes to
// level 1 and Normal writes "0 %". While "ig/quit" is disabled, Escape does not open the pause
// menu either.
void GameLogic::init()
{
    vorl::KeyListener::init();
    vorl::MouseListener::init();
    vorl::GameListener::init();
    showScreen(kInGame);
    setLabelText(kInGame, "ig/time", "00:00");
    setLabelText(kInGame, "ig/score", "000000");
    speedLevel_ = configuredDifficulty();
    variables()->seti("lvl_diff", speedLevel_);
    setButtonState(kInGame, "ig/quit", vorl::BUTTON_DISABLED);
}

void GameLogic::release()
{
    if (!vorl::GameListener::isInitialised()) return;
    vorl::safeDelete(level_);
    hideScreen(kInGame);
    sounds()->stop("game.music.ogg");
    sounds()->stop("gameacc.music.ogg");
    // clock_ is a member of this object, so the engine must let go of its pointer before the mode
    // is destroyed.
    engine()->setGameTimer(nullptr);
    vorl::KeyListener::release();
    vorl::GameListener::release();
    vorl::MouseListener::release();
}

void GameLogic::RUN()
{
    const std::uint32_t now = engine()->getTime();
    // The unsigned difference stays right when the 32-bit time wraps. After game over the mark
    // still moves, but no seconds are added.
    if (running_ && now - clockMark_ > 1000) {
        if (!gameOver_) {
            seconds_ += static_cast<int>((now - clockMark_) / 1000);
            setLabelText(kInGame, "ig/time", clockText(seconds_));
        }
        clockMark_ = now;
    }
    if (paused_) return;
    if (speedLevel_ == 0) Logger::log("GameLogic::RUN Difficulty = 0", 0);
    // A speed level of 0 ticks as level 1 does.
    const std::uint32_t period = 1000u / static_cast<std::uint32_t>(speedLevel_ > 0 ? speedLevel_ : 1);
    // At speed level 4 the period is 250 ms. While fastFall_ is set, every unpaused frame ticks.
    if (fastFall_ || now - lastTick_ > period) {
        lastTick_ = now;
        castGameEvent(EVENT_TICK, this);
    }
    if (level_ != nullptr) level_->update();
    else Logger::log("NULL LEVEL", 0);
    clock_.update();
}

bool GameLogic::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    switch (event->getType()) {
    case vorl::Event::GAME:
        switch (event->getCode()) {
        case EVENT_LEVEL_ENDED:
            paused_ = true;
            // Otherwise the end of a spin could resume a level that is over.
            resumeAfterSpin_ = false;
            break;
        case EVENT_GAME_OVER: gameOver_ = true; break;
        case EVENT_GEM_AT_REST:
            if (!paused_) {
                variables()->setf("fall_steps", 10.0f);
                fastFall_ = false;
            }
            break;
        case EVENT_READYGO_OVER:
            // A fresh mark keeps the time before this event out of the play time.
            clockMark_ = engine()->getTime();
            running_ = true;
            clock_.init();
            engine()->setGameTimer(&clock_);
            setButtonState(kInGame, "ig/quit", vorl::BUTTON_IDLE);
            if (level_ != nullptr) unpause();
            break;
        default:
            // Game events without a case of their own lift the pause, so a new event code that
            // must not do so needs a case above.
            if (level_ != nullptr) unpause();
            break;
        }
        break;
    case vorl::Event::MOUSE:
        if (!paused_) dropFast();
        break;
    case vorl::Event::KEY: {
        const int key = static_cast<vorl::KeyEvent*>(event)->getKey();
        if (event->getCode() != 1) break;
        if (key == kSpaceKey) {
            if (!paused_) dropFast();
        } else if (key == kEscapeKey && running_ && buttonState(kInGame, "ig/quit") != vorl::BUTTON_DISABLED) {
            showScreen("EscMenu");
            hideScreen(kInGame);
            pause();
            if (level_ != nullptr) level_->hideSprites();
        }
        break;
    }
    default: break;
    }
    return true;
}

bool GameLogic::outerWheelSpinning() const { return level_ != nullptr && level_->getWheel(0)->isAutoSpinning(); }

void GameLogic::unpause()
{
    if (outerWheelSpinning()) {
        resumeAfterSpin_ = true;
        return;
    }
    paused_ = false;
    resumeAfterSpin_ = false;
}

void GameLogic::dropFast()
{
    fastFall_ = true;
    variables()->setf("fall_steps", 0.1f);
    // In Puzzle mode this releases the next gem; PuzzleGameLogic::handleEvent sets the flag again
    // when a gem comes to rest.
    variables()->setb("puzzlemode", false);
    if (level_ != nullptr && level_->getRunningSlide() != nullptr) {
        // The running slide gets a tick at once instead of waiting for the next RUN. The event
        // lives on the stack, so it is valid only during the call.
        vorl::GameEvent tick(EVENT_TICK);
        level_->getRunningSlide()->handleEvent(nullptr, &tick);
    }
}

void GameLogic::playCrunch()
{
    if (level_ == nullptr) return;
    level_->getSkull()->setSequence("crunch", true, vorl::Sequence::PLAY_IDLE);
    sounds()->play("skullstunt.ogg");
}

void GameLogic::pause()
{
    paused_ = true;
    // An earlier resume that still waits for the outer wheel is dropped; otherwise endAutoSpin
    // would undo this pause when the wheel stops.
    resumeAfterSpin_ = false;
    clock_.pause();
}

// Even when unpause has to wait for the outer wheel, the sprites and clock_ come back at once.
void GameLogic::resume()
{
    unpause();
    if (level_ != nullptr) level_->showSprites();
    clock_.resume();
}

Gem* GameLogic::getFallingGem() const { return level_ != nullptr ? level_->getFallingGem() : nullptr; }

std::uint32_t GameLogic::getScore() const { return level_ != nullptr ? level_->getShownScore() : 0; }

void GameLogic::nudgeWheel(int ring, bool clockwise)
{
    if (level_ != nullptr) level_->getWheel(ring)->nudge(clockwise);
}

void GameLogic::beginAutoSpin(int ring)
{
    if (level_ != nullptr) level_->getWheel(ring)->beginAutoSpin();
}

void GameLogic::endAutoSpin(int ring)
{
    if (level_ == nullptr) return;
    // The wheel has to end its spin first, because outerWheelSpinning asks the wheel itself. Any
    // ring can get here, but only the outer one holds a resume back.
    level_->getWheel(ring)->endAutoSpin();
    // A resume refused while the outer wheel spun takes effect now.
    if (resumeAfterSpin_ && !outerWheelSpinning() && !gameOver_) {
        paused_ = false;
        resumeAfterSpin_ = false;
    }
}

void GameLogic::snapWheels()
{
    if (level_ == nullptr) return;
    for (int ring = 0; ring < 3; ++ring) level_->getWheel(ring)->snapToHole();
}

// ---- Arcade

ArcadeGameLogic::ArcadeGameLogic() { variables()->setb("arcade", true); }

ArcadeGameLogic::~ArcadeGameLogic()
{
    // Clears what the constructor set, so that the flag does not outlive the mode, but only while
    // the variable manager exists.
    if (Singleton<vorl::VariableManager>::isCreated()) variables()->setb("arcade", false);
}

void ArcadeGameLogic::init()
{
    GameLogic::init();
    level_ = new Level(0, 0);
    level_->init();
    // Replaces the configured difficulty that GameLogic::init took as the speed. In this mode the
    // difficulty decides how quickly the level rises.
    speedLevel_ = 1;
    variables()->seti("lvl_diff", 1);
    speedStepMark_ = engine()->getTime();
    setLabelText(kInGame, "ig/difficulty", "LEVEL 1");
    variables()->seti("difficulty", 1);
    variables()->setf("fall_steps", 10.0f);
    variables()->setb("puzzlemode", false);
    variables()->setb("puzzlemode_aux", false);
}

void ArcadeGameLogic::RUN()
{
    GameLogic::RUN();
    // Kept at 1 or more because it divides below. At difficulty 3 the speed rises after more than
    // 5000 ms.
    const int difficulty = configuredDifficulty() > 0 ? configuredDifficulty() : 1;
    const std::uint32_t now = engine()->getTime();
    if (!gameOver_ && now - speedStepMark_ > 15000u / static_cast<std::uint32_t>(difficulty)) {
        ++speedLevel_;
        speedStepMark_ = now;
        variables()->seti("lvl_diff", speedLevel_);
        // setSpeedLevel can lower speedLevel_ from outside; taking the maximum keeps "difficulty"
        // from falling with it.
        variables()->seti("difficulty", std::max(variables()->geti("difficulty"), speedLevel_));
        setLabelText(kInGame, "ig/difficulty", "LEVEL " + std::to_string(speedLevel_));
    }
    // (d / 3 + 0.5) x 12 in whole numbers: 10, 14, 18 and 22.
    if (!musicChanged_ && speedLevel_ >= 4 * difficulty + 6) {
        // Later frames can meet the condition again, so the flag lets the fade start only once.
        musicChanged_ = true;
        Singleton<vorl::TriggerManager>::instance()->addTrigger(
            new SoundFader("game.music.ogg", 3000, "gameacc.music.ogg"));
    }
}

void GameLogic::showScoreDigits(std::uint32_t shown)
{
    char text[32];
    std::snprintf(text, sizeof text, "%06u", shown);
    setLabelText(kInGame, "ig/score", text);
}

void ArcadeGameLogic::showScore(std::uint32_t shown, std::uint32_t target) { showScoreDigits(shown); }

// ---- Normal

void NormalGameLogic::init()
{
    GameLogic::init();
    setLabelText(kInGame, "ig/score", "0 %");
    // A negative goal would become a huge unsigned target, -1 turning into 4,294,967,295. It is
    // raised to 0, for which goalPercent gives 0.
    level_ = new Level(0, static_cast<std::uint32_t>(std::max(0, variables()->geti("goal"))));
    level_->init();
    setLabelText(kInGame, "ig/difficulty", upperCase(difficultyName(configuredDifficulty())));
    variables()->seti("difficulty", speedLevel_);
    variables()->setf("fall_steps", 10.0f);
    variables()->setb("puzzlemode", false);
    variables()->setb("puzzlemode_aux", false);
}

void NormalGameLogic::showScore(std::uint32_t shown, std::uint32_t target)
{
    setLabelText(kInGame, "ig/score", std::to_string(goalPercent(shown, target)) + " %");
}

// ---- Puzzle

PuzzleGameLogic::~PuzzleGameLogic()
{
    if (!Singleton<vorl::VariableManager>::isCreated()) return;
    variables()->setb("puzzlemode_aux", false);
    variables()->setb("puzzlemode", false);
}

void PuzzleGameLogic::init()
{
    Logger::log("Puzzle :: Setting variables", 3);
    // Set before the Level is made, so its constructor and init run after both puzzle flags are
    // raised. The other two modes write these flags after the Level's init.
    variables()->setb("puzzlemode_aux", true);
    variables()->setf("fall_steps", 10.0f);
    variables()->setb("puzzlemode", true);
    Logger::log("Puzzle :: Initializing parent logic", 3);
    GameLogic::init();
    setLabelText(kInGame, "ig/score", "000000");
    Logger::log("Loading level", 3);
    level_ = new Level(0, 0);
    level_->init();
    Logger::log("Loading level .. OK", 3);
    setLabelText(kInGame, "ig/difficulty", "PUZZLE");

    // The queue works as a delay line: the layout lies at the back of the
    // stack in slot order, so hole k of the inner, middle and outer wheel
    // takes slot k of layout ring 0, 1 and 2.
    std::deque<Gem*>& stack = level_->stack();
    std::deque<Gem*>& queue = level_->queue();
    vorl::SpriteGroup* gems = Singleton<vorl::SpriteManager>::instance()->getGroup("Gems");
    // If the queue starts with three gems, the first three holes take those and the fourth takes
    // the gem that left the stack first. Once the stack is empty the queue drains, and when both
    // are empty the remaining holes get nothing.
    for (int ring = board::kInner; ring >= board::kOuter; --ring) {
        Wheel* wheel = level_->getWheel(ring);
        for (unsigned hole = 0; hole < wheel->getHoleCount(); ++hole) {
            if (!stack.empty()) {
                Gem* next = stack.back();
                stack.pop_back();
                queue.push_back(next);
                gems->add(next);
            }
            if (queue.empty()) continue;
            Gem* gem = queue.front();
            queue.pop_front();
            wheel->insertGem(static_cast<int>(hole) * wheel->getStep(), gem);
        }
    }
    // The gems still queued have moved up or come from the stack, so each is placed anew: index 0
    // at kQueueX, each next one kQueuePitch less.
    for (std::size_t i = 0; i < queue.size(); ++i)
        queue[i]->setPosition(
            vorl::Vector2(board::kQueueX - board::kQueuePitch * static_cast<float>(i), board::kQueueY));
    Logger::log("Puzzle :: OK", 3);
}

bool PuzzleGameLogic::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    GameLogic::handleEvent(sender, event);
    // Undoes the clearing done by dropFast, so the next gem waits for the player again.
    if (event->getType() == vorl::Event::GAME && event->getCode() == EVENT_GEM_AT_REST)
        variables()->setb("puzzlemode", true);
    return true;
}

void PuzzleGameLogic::showScore(std::uint32_t shown, std::uint32_t target) { showScoreDigits(shown); }
