/*
 * Runs one board from the first fill to its end. Gems pass from the stack to the queue, the
 * falling slot and then a wheel or a trigger, and the duty to delete them moves along. Each frame
 * update moves the falling gem and the shown score, while handleEvent settles the wheels, crunches
 * matching columns and books explosion points. Both can finish the level through end, and hasEnded
 * reads that back from the skull's sequence, not from a flag.
 */
#include "game/board/Level.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationManager.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/PuzzleLayout.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/core/Placement.h"
#include "game/core/Random.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "game/tips/Tips.h"
#include "game/triggers/ExplosionTrigger.h"
#include "game/triggers/FinishTrigger.h"
#include "game/triggers/HandleNextGem.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/GuiManager.h"

using vorl::Logger;
using vorl::Singleton;
using vorl::Vector2;

int g_scoreBase = 0;

namespace {

// Counts up for the whole run of the program, so a new Level differs from a deleted one even when
// it lands at the same address.
std::uint64_t g_nextSerial = 1;

vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }
vorl::TriggerManager* triggers() { return Singleton<vorl::TriggerManager>::instance(); }
vorl::SpriteGroup* group(const char* name) { return Singleton<vorl::SpriteManager>::instance()->getGroup(name); }

const char* const kGroups[] = {"Gems", "Wheels", "Coins"};
// From the outer wheel in.
const char* const kWheelPictures[] = {"big_wheel.tga", "med_wheel.tga", "lit_wheel.tga"};
const char* const kSkullAnimation = "ig/skull";

}  // namespace

// The cast drops the fraction: a base of 3 gives 22.5 and so 22 points.
int runPoints(int scoreBase) { return static_cast<int>(scoreBase * 15 * 0.5); }

// The middle gem joins the outer one before the inner is tested. Blue, Bomb, red match because the
// Bomb stands for the first two; blue, Rainbow, red do not, because blue still does. An empty hole
// at any of the three places gives false.
bool columnMatches(Gem* outer, Gem* middle, Gem* inner)
{
    if (outer == nullptr || !outer->matches(middle)) return false;
    const Gem* r = outer->combine(middle);
    return r != nullptr && r->matches(inner);
}

// With n = 500 and every row reached this gives 90 of each colour, 5 Bombs, 25 Rainbows, 10
// RandomSpins and 10 Slowdowns, 500 in all. Kinds left out are not replaced by others, and Puzzle
// play takes 50 Rainbows and no Slowdowns, so the size can differ from n.
std::vector<std::pair<int, int>> stackMix(int n, int tipIndex, bool allTips, bool puzzle)
{
    const auto reached = [&](int row) { return allTips || tipIndex >= row; };
    std::vector<std::pair<int, int>> mix;
    const auto add = [&](int count, int kind, int colour) {
        for (int i = 0; i < count; ++i) mix.emplace_back(kind, colour);
    };
    // n x 0.9 / 5 of each colour, n x 0.1 / 10 Bombs, n x 0.1 / 2 Rainbows
    // (n x 0.1 in Puzzle play), n x 0.1 / 5 RandomSpins and Slowdowns, in
    // whole numbers.
    for (int colour : {Gem::BLUE, Gem::RED, Gem::YELLOW, Gem::PINK, Gem::GREEN}) add(n * 9 / 50, Gem::NORMAL, colour);
    if (reached(6)) add(n / 100, Gem::BOMB, Gem::NO_COLOUR);
    if (reached(2)) add(puzzle ? n / 10 : n / 20, Gem::RAINBOW, Gem::NO_COLOUR);
    if (reached(8)) add(n / 50, Gem::RANDOM_SPIN, Gem::NO_COLOUR);
    if (!puzzle && reached(11)) add(n / 50, Gem::SLOWDOWN, Gem::NO_COLOUR);
    return mix;
}

Level::Level(int number, std::uint32_t target) : vorl::GameListener(kMask), target_(target), serial_(g_nextSerial++) {}

Level::~Level() { Level::release(); }

void Level::addPictures(std::vector<KGraphic*>& into)
{
    const vorl::ResourceManager* resources = Singleton<vorl::ResourceManager>::instance();
    for (const char* name : kWheelPictures)
        if (vorl::Graphic* picture = resources->getGraphic(name)) into.push_back(picture->getPicture());
    if (const vorl::Animation* skull = Singleton<vorl::AnimationManager>::instance()->getAnimation(kSkullAnimation))
        skull->addPictures(into);
    for (int colour = 1; colour <= Gem::kColours; ++colour)
        if (vorl::Graphic* picture = resources->getGraphic(Gem::pictureOf(colour)))
            into.push_back(picture->getPicture());
}

void Level::init()
{
    Logger::log("Level init", 3);
    vorl::GameListener::init();
    variables()->setf("fall_steps", 10.0f);

    Logger::log("Creating wheels", 3);
    int i = 0;
    for (int radius = 220; radius > 100; radius -= 40, ++i) {
        Wheel* wheel = new Wheel(kWheelPictures[i], i == 0 ? 40 : 20, radius);
        wheels_[static_cast<std::size_t>(i)] = wheel;
        wheel->init();
        group("Wheels")->add(wheel);
    }
    // The first argument is the next wheel inward, the second the next one outward; the innermost
    // and outermost wheels get null on their open side.
    for (std::size_t w = 0; w < wheels_.size(); ++w)
        wheels_[w]->setNeighbours(w + 1 < wheels_.size() ? wheels_[w + 1] : nullptr, w > 0 ? wheels_[w - 1] : nullptr);

    Logger::log("Creating skull", 3);
    skull_ = new vorl::AnimatedSprite(kSkullAnimation, 1000, Vector2());
    skull_->init();
    centreOn(*skull_, Vector2(board::kCentreX, board::kCentreY));
    group("Wheels")->add(skull_);

    Logger::log("Generating wheel stack", 3);
    // Comes before advanceTip, so the mix is made with the same tip row as the text shown below.
    // In Puzzle play the 500 also selects the prepared layout.
    generateGems(500);

    Logger::log("Pushing Tip / ReadyGo", 3);
    Game* game = Singleton<Game>::instance();
    GameConfig& config = game->getConfig();
    if (config.tips != 0) {
        std::string text;
        std::string icon;
        if (variables()->getb("puzzlemode") && (config.progress & GameConfig::kPuzzleTipShown) == 0) {
            text = tipTexts()[kPuzzleTip];
            config.progress |= GameConfig::kPuzzleTipShown;
        } else {
            const int row = config.tipIndex();
            text = tipTexts()[static_cast<std::size_t>(row)];
            icon = tipImages[static_cast<std::size_t>(row)];
            config.advanceTip();
        }
        game->saveConfig();
        Singleton<vorl::GuiManager>::instance()->showDialog("Tip", Singleton<GuiController>::instance(), "", text,
                                                            "BasicDialogStyle", 0, icon, -1, -1, 4);
    } else {
        triggers()->addTrigger(new ReadyGoTrigger());
    }

    // Each pointer leaves the stack before it enters the queue, so release deletes it once. The
    // queue's front sits at kQueueX, later gems further left.
    for (int q = 0; q < board::kQueueLength && !stack_.empty(); ++q) {
        Gem* gem = stack_.back();
        stack_.pop_back();
        gem->setPosition(Vector2(board::kQueueX - board::kQueuePitch * static_cast<float>(q), board::kQueueY));
        group("Gems")->add(gem);
        queue_.push_back(gem);
    }
    Logger::log("Level init .. OK", 3);
}

void Level::release()
{
    if (!vorl::GameListener::isInitialised()) return;
    // After a wheel has taken the gem, fallingGem_ can still point to it until EVENT_GEM_AT_REST;
    // the flag keeps it from being deleted both here and with the wheel.
    if (fallingGemOwned_) delete fallingGem_;
    fallingGem_ = nullptr;
    while (!queue_.empty()) {
        delete queue_.front();
        queue_.pop_front();
    }
    while (!stack_.empty()) {
        delete stack_.back();
        stack_.pop_back();
    }
    for (Wheel*& wheel : wheels_) vorl::safeDelete(wheel);
    vorl::safeDelete(skull_);
    vorl::GameListener::release();
}

void Level::generateGems(int n)
{
    std::vector<std::pair<int, int>> list;
    // The layout goes in front of the shuffled mix and keeps its own order, so it is played first.
    // A call with another n adds the mix alone.
    if (variables()->getb("puzzlemode") && n == 500) {
        gameSrand(Singleton<vorl::Engine>::instance()->getTime());
        list = makePuzzleLayout();
    }
    const GameConfig& config = Singleton<Game>::instance()->getConfig();
    // The share of specials follows the Puzzle game as a whole, also for a
    // refill made right after a drop.
    std::vector<std::pair<int, int>> mix =
        stackMix(n, config.tipIndex(), config.allTipsShown(), variables()->getb("puzzlemode_aux"));
    gameShuffle(mix);
    list.insert(list.end(), mix.begin(), mix.end());
    // Made from the last entry to the first, so the first comes off the back
    // of the stack first.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Gem* gem = Gem::make(it->first, it->second, Vector2(board::kQueueX, board::kQueueY));
        gem->init();
        // New gems go on the back, so a refill of a stack that is not empty is dealt before what
        // was left.
        stack_.push_back(gem);
    }
}

// The skull cries when the player wins and smiles when the player loses. Without a skull the level
// counts as not ended.
bool Level::hasEnded() const
{
    const std::string sequence = skull_ != nullptr ? skull_->getSequenceName() : std::string();
    return sequence == "smile" || sequence == "cry";
}

void Level::end(bool won, Gem* brokenGem, bool recordsHighScore)
{
    Singleton<vorl::InputManager>::instance()->inputLock() = true;
    if (won) Logger::log("Level::update WIN", 3);
    castGameEvent(EVENT_LEVEL_ENDED);
    // This change is what makes hasEnded true, so it comes before EVENT_GAME_OVER; the two names
    // must agree with those in hasEnded.
    skull_->setSequence(won ? "cry" : "smile", true, vorl::Sequence::STOP);
    castGameEvent(EVENT_GAME_OVER);
    triggers()->addTrigger(new FinishTrigger(brokenGem, won, recordsHighScore, skullRef()));
}

void Level::update()
{
    Game* game = Singleton<Game>::instance();
    GameLogic* mode = game->getLogic();

    if (pendingScore_ != 0) {
        // At most 5 points move per frame: 22 pending points take five frames, 5, 5, 5, 5 and 2.
        const int moved = std::min(pendingScore_, 5);
        pendingScore_ -= moved;
        shownScore_ += static_cast<std::uint32_t>(moved);
        sounds()->play("counterincrease.ogg");
    }

    if (fallingGem_ == nullptr && runningSlide_ == nullptr && !variables()->getb("puzzlemode")) {
        fallingGemOwned_ = true;
        triggers()->addTrigger(new HandleNextGem(this));
    }

    Wheel* outer = wheels_[board::kOuter];
    const float wheelTop = outer->getRect().top;
    // Entered only while the gem's bottom edge is not below the wheel's top, which is why a
    // waiting Puzzle gem is put back up: the next frame then tests the hole again.
    if (fallingGem_ != nullptr && fallingGem_->getRect().bottom <= wheelTop) {
        const float speed = mode != nullptr ? static_cast<float>(mode->getSpeedLevel()) : 1.0f;
        const float frameMs = static_cast<float>(Singleton<vorl::Engine>::instance()->getGameTimer()->getDelta());
        // Pixels for this frame: speed level 2, fall_steps 10 and a 16 ms frame give 100 * 2 / 10
        // * 16 * 0.001 = 0.32. The frame time keeps the fall's speed independent of the frame
        // rate.
        const float drop = 100.0f * speed / variables()->getf("fall_steps") * frameMs * 0.001f;
        fallingGem_->setPosition(Vector2(fallingGem_->getRect().left, fallingGem_->getRect().top + drop));
        // An ended level takes no gem and ends no second time.
        if (fallingGem_->getRect().bottom >= wheelTop && !hasEnded()) {
            if (outer->isFree(0)) {
                outer->insertGem(0, fallingGem_);
                fallingGemOwned_ = false;
            } else if (variables()->getb("puzzlemode_aux")) {
                // The Puzzle's gem waits here for a free top hole, for as
                // long as the player takes: the score and the rolling sound
                // must not wait with it.
                centreOn(*fallingGem_, Vector2(centreOf(*fallingGem_).x, wheelTop - 12.0f));
            } else {
                Gem* gem = fallingGem_;
                // The slot is emptied before the gem goes to the FinishTrigger, so release does
                // not delete it as well.
                fallingGem_ = nullptr;
                end(false, gem, mode != nullptr && mode->recordsHighScore());
                return;
            }
        }
    }

    game->showScore(static_cast<int>(shownScore_), static_cast<int>(target_));

    // Compares the shown score, so pending points win nothing until the counter has reached the
    // target. A target of 0 means no win by score.
    if (target_ != 0 && shownScore_ >= target_ && !hasEnded()) end(true, nullptr, false);

    if (sounds()->isPlaying("roce.loop.ogg")) {
        const float now = static_cast<float>(Singleton<vorl::Engine>::instance()->getGameTimer()->getTime());
        bool dragged = false;
        // The sound is kept for 100 ms after the last roll of any wheel, so short pauses in a drag
        // do not cut it.
        for (const Wheel* wheel : wheels_) dragged = dragged || now - wheel->getLastRollTime() <= 100.0f;
        if (!dragged) sounds()->stop("roce.loop.ogg");
    }
}

bool Level::allHolesFree() const
{
    for (const Wheel* wheel : wheels_)
        if (!wheel->isEmpty()) return false;
    return true;
}

bool Level::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    if (event->getType() != vorl::Event::GAME) return true;
    switch (event->getCode()) {
    case EVENT_EXPLOSION_OVER:
        pendingScore_ += runPoints(g_scoreBase);
        if (variables()->getb("puzzlemode_aux") && allHolesFree()) {
            if (hasEnded()) return false;
            end(true, nullptr, false);
        }
        break;
    case EVENT_GEM_AT_REST: fallingGem_ = nullptr; break;
    case EVENT_TICK: {
        // All three wheels settle before the first column is tested. Steps of 18 degrees then give
        // 20 columns.
        wheels_[board::kInner]->settle();
        wheels_[board::kMiddle]->settle();
        wheels_[board::kOuter]->settle();
        for (int angle = 0; angle < 360; angle += 18) {
            if (columnMatches(wheels_[board::kOuter]->gemAt(angle), wheels_[board::kMiddle]->gemAt(angle),
                              wheels_[board::kInner]->gemAt(angle))) {
                crunchColumn(angle);
                recolourQueue();
            }
        }
        break;
    }
    default: break;
    }
    return true;
}

void Level::addScore(int points) { pendingScore_ += points; }

void Level::crunchColumn(int angle)
{
    std::vector<Gem*> gems;
    // columnMatches has just found all three holes filled. The gems leave the wheels here and pass
    // to the trigger, outer first.
    for (Wheel* wheel : wheels_) gems.push_back(wheel->takeGemAt(angle));
    triggers()->addTrigger(new ExplosionTrigger(gems, 1, ExplosionTrigger::BOTH_WAYS));
    skull_->setSequence("crunch", true, vorl::Sequence::PLAY_IDLE);
    sounds()->play("skullstunt.ogg");
}

// Gems to come whose colour is gone from the wheels get one still there: the next colour up if
// present, else the highest present. With green and red left, blue becomes green, yellow and pink
// become red. A replacement is itself present, so no gem changes twice in a pass. Special gems
// made with colour 0 stay as they are, and without any coloured gem on the wheels nothing changes.
void Level::recolourQueue()
{
    if (!variables()->getb("puzzlemode_aux")) return;
    int counts[Gem::kColours + 1] = {};
    for (int c = 1; c <= Gem::kColours; ++c)
        for (const Wheel* wheel : wheels_) counts[c] += wheel->countColour(c);
    int highest = 0;
    for (int c = 1; c <= Gem::kColours; ++c)
        if (counts[c] > 0) highest = c;
    if (highest == 0) return;
    for (int c = 1; c <= Gem::kColours; ++c) {
        if (counts[c] != 0) continue;
        const int replacement = c + 1 <= Gem::kColours && counts[c + 1] > 0 ? c + 1 : highest;
        for (Gem* gem : stack_)
            if (gem->getColour() == c) gem->setColour(replacement);
        for (Gem* gem : queue_)
            if (gem->getColour() == c) gem->setColour(replacement);
    }
}

// Works through the sprite groups, not the Level's own lists, so it reaches whatever was added to
// them, the skull in "Wheels" included.
void Level::showSprites()
{
    for (const char* name : kGroups) group(name)->showAll();
}

void Level::hideSprites()
{
    for (const char* name : kGroups) group(name)->hideAll();
}
