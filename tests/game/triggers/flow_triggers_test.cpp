// The timed actions that carry a game: the next-gem slide, the explosions
// with their coins, ready-go, and the end of a game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/core/Random.h"
#include "game/core/Screens.h"
#include "game/menus/GuiController.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/CoinTrigger.h"
#include "game/triggers/ExplosionTrigger.h"
#include "game/triggers/FinishTrigger.h"
#include "game/triggers/HandleNextGem.h"
#include "game/triggers/ReadyGoTrigger.h"
#include "gui/GuiManager.h"
#include "gui/Image.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

// Plays through the timed steps of a game: a gem slides from the queue to the wheels, runs explode
// and throw coins, ready-go opens play, and an ending leads to its result screen. Tests either add
// a trigger themselves or set up the board and let the game create it, then run frames until a
// state or an event shows that the step is over. Game events double as input and output: some
// tests cast them to start or end something, others log them to see what was reported. The
// fixtures build on each other, with Endings adding the losing drop to Flow.
vorl::Engine* engine() { return Singleton<vorl::Engine>::instance(); }
vorl::TriggerManager* triggers() { return Singleton<vorl::TriggerManager>::instance(); }
std::uint32_t gameNow() { return engine()->getGameTimer()->getTime(); }

int countOf(const std::vector<std::string>& sounds, const std::string& name)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

// Sprites of a group whose animation's name begins with prefix.
int spritesOf(const char* group, const std::string& prefix)
{
    int n = 0;
    for (vorl::Sprite* s : Singleton<vorl::SpriteManager>::instance()->getGroup(group)->members()) {
        auto* a = dynamic_cast<vorl::AnimatedSprite*>(s);
        // Searching backwards from position 0 can match only at the very start, so "ig/coin" would
        // not count a name like "big/coin". Sprites that are not animated are passed over.
        if (a != nullptr && a->getAnimation()->getName().rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

class Flow : public GameTest {
protected:
    void arcade()
    {
        startPlay(Game::kArcade);
        // Gems fall so slowly that none lands meanwhile.
        Singleton<vorl::VariableManager>::instance()->setf("fall_steps", 1.0e9f);
        // Throws away the sounds of the start, so that a later count holds only what the test
        // caused.
        takeSounds();
    }
    // Builds one gem per code in a row at y 300, 24 pixels apart: "bbb" lies at x 300, 324 and
    // 348. The gems are only created here, not put on the board, and the caller receives the raw
    // pointers.
    std::vector<Gem*> gems(const std::string& codes)
    {
        std::vector<Gem*> out;
        float x = 300.0f;
        for (char c : codes) {
            Gem* g = makeGem(c);
            g->setPosition(vorl::Vector2(x, 300.0f));
            x += 24.0f;
            out.push_back(g);
        }
        return out;
    }
};

TEST_F(Flow, TheSlideMovesTheQueueOneGemOnAndHandsOverItsFront)
{
    game()->getConfig().tips = 0;
    // The level is loaded directly and the test waits for play itself, so that it catches the
    // first slide while it is under way.
    game()->loadLevel(Game::kArcade);
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning() && level()->getRunningSlide() != nullptr; }, 200));
    HandleNextGem* slide = level()->getRunningSlide();
    // A slide lasts 1000 ms, so its start is worked out from its end.
    const std::uint32_t made = slide->endTime() - 1000;
    std::deque<Gem*>& queue = level()->queue();
    ASSERT_EQ(queue.size(), 12u);  // one stack gem joined at the back
    Gem* front = queue.front();
    // Each frame the queue lies x0 + offset - 24 i along.
    for (int f = 0; f < 20; ++f) {
        frame();
        ASSERT_EQ(level()->getRunningSlide(), slide);
        // Positions are cut to whole pixels. With an offset of 12.6, the third gem (i = 2) is
        // expected at 223 + 12.6 - 48 = 187.6, that is 187.
        const float offset = slide->getOffset();
        for (std::size_t i = 0; i < queue.size(); ++i)
            EXPECT_EQ(queue[i]->getPosition().x, std::trunc(223.0f + offset - 24.0f * float(i))) << i;
    }
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 80));
    EXPECT_GE(gameNow(), made + 1000);
    // The handover comes on the first frame at or after the end time, hence less than one frame
    // late.
    EXPECT_LT(gameNow(), made + 1000 + 17);
    EXPECT_EQ(level()->getFallingGem(), front);
    // Handed over at (388, 29); it has fallen for a frame since.
    EXPECT_EQ(front->getPosition().x, 388.0f);
    EXPECT_NEAR(front->getPosition().y, 29.0f, 0.2f);
    EXPECT_EQ(level()->getRunningSlide(), nullptr);
    // The front gem has left the queue, and each gem behind it has moved up one index and 24
    // pixels.
    ASSERT_EQ(queue.size(), 11u);
    for (std::size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(queue[i]->getPosition().x, 223.0f - 24.0f * float(i));
}

TEST_F(Flow, ADropDuringTheSlideFinishesItsWayInATenth)
{
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kArcade);
    ASSERT_TRUE(framesUntil([&] { return mode()->isRunning() && level()->getRunningSlide() != nullptr; }, 200));
    HandleNextGem* slide = level()->getRunningSlide();
    const std::uint32_t made = slide->endTime() - 1000;
    // Waits for the middle of the slide, so that about 500 ms of its way are left when the drop
    // comes.
    ASSERT_TRUE(framesUntil([&] { return gameNow() >= made + 500; }, 40));
    const std::uint32_t dropped = gameNow();
    mode()->dropFast();
    frame();
    ASSERT_EQ(level()->getRunningSlide(), slide);
    EXPECT_TRUE(slide->isFast());
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 10));
    // The 500 ms left shrink to about 50 at ten times the pace. The end is seen only on a frame,
    // so anything from 40 to 67 ms is accepted.
    EXPECT_GE(gameNow() - dropped, 40u);
    EXPECT_LE(gameNow() - dropped, 67u);
}

TEST_F(Flow, AnEmptyStackIsRefilledWithAHundredGems)
{
    arcade();
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 100));
    // The stack holds raw pointers, so the gems are deleted before the list is cleared; clearing
    // alone would leak them.
    for (Gem* g : level()->stack()) delete g;
    level()->stack().clear();
    // The falling gem comes to rest; the next slide finds the stack empty.
    mode()->dropFast();
    ASSERT_TRUE(framesUntil([&] { return level()->getRunningSlide() != nullptr; }, 60));
    // At tip 0 the hundred make 90 gems, all of the five colours.
    EXPECT_EQ(level()->stack().size() + 1, stackMix(100, 0, false, false).size());
    // One less than the 90 of the mix, because the new slide has already moved a stack gem to the
    // back of the queue.
    EXPECT_EQ(level()->stack().size(), 89u);
}

TEST_F(Flow, AKilledSlideHandsNothingOver)
{
    arcade();
    ASSERT_TRUE(framesUntil([&] { return level()->getRunningSlide() != nullptr; }, 100));
    // Losing the level ends the slide before its time is up.
    castGameEvent(EVENT_LEVEL_LOST);
    frame();
    EXPECT_EQ(level()->getRunningSlide(), nullptr);
    EXPECT_EQ(level()->getFallingGem(), nullptr);
    // Still 12: the front gem was neither handed over nor dropped from the queue, which would have
    // left 11.
    EXPECT_EQ(level()->queue().size(), 12u);
}

TEST_F(Flow, ExplosionsByTheSizeOfTheRun)
{
    struct Case {
        const char* run;
        std::uint8_t progress;
        // What each run must give: plays of the bonus sound, coin sprites and the score base. The
        // bases follow n(n - 1), so 3 gems give 6, 4 give 12, 5 give 20 and a lone gem 0. Where
        // coins appear there is one less than there are gems.
        int bonus, coins, base;
    };
    // clang-format off
    const Case cases[] = {
        {"bbb", 0x04, 0, 0, 6},    // three: no bonus, no coins
        {"ggggg", 0x04, 1, 4, 20},  // five, coins allowed from tip 4 on
        {"ggggg", 0x03, 1, 0, 20},  // before tip 4: no coins
        {"rrrr", 0x40, 1, 3, 12},   // every tip shown
        {"B", 0x40, 0, 0, 0},       // a special gem alone
    };
    // clang-format on
    arcade();
    GameEventLog events(EVENT_EXPLOSION_OVER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        game()->getConfig().progress = c.progress;
        // One log serves all the cases, so the event of the case before must go, or the wait below
        // would end at once.
        events.codes.clear();
        const std::string run = c.run;
        // Half the size, rounded down, is the index of the middle gem: 1 for three, 2 for four or
        // five, 0 for one.
        triggers()->addTrigger(new ExplosionTrigger(gems(run), static_cast<unsigned>(run.size() / 2), 0));
        frame();
        // The whole run bursts in one frame.
        EXPECT_EQ(spritesOf("Gems", "explosion"), static_cast<int>(run.size()));
        EXPECT_EQ(spritesOf("Coins", "ig/coin"), c.coins);
        const auto sounds = takeSounds();
        EXPECT_EQ(countOf(sounds, "bonus.ogg"), c.bonus);
        ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 120));
        // The event must come once for the whole run, not once for each gem.
        EXPECT_EQ(events.codes.size(), 1u);
        EXPECT_EQ(g_scoreBase, c.base);
        // The explosion sprites are checked one frame after the event, when the finished explosion
        // has been cleared away.
        frame();
        EXPECT_EQ(spritesOf("Gems", "explosion"), 0);
        // The coins end with the game's events.
        castGameEvent(EVENT_LEVEL_WON);
        frame();
        EXPECT_EQ(spritesOf("Coins", "ig/coin"), 0);
    }
}

TEST_F(Flow, AnExplosionThatOutlivesItsGameEndsWithoutScoring)
{
    arcade();
    // The board is changed while play is paused, so nothing moves between clearing it and placing
    // the three gems.
    mode()->pause();
    clearBoard();
    put(2, 3, 'b');
    put(2, 4, 'b');
    put(2, 5, 'b');
    // The tick cast by hand makes the game find the three equal neighbours in ring 2, so the game
    // itself creates the explosion.
    castGameEvent(EVENT_TICK);
    mode()->resume();
    frame();
    ASSERT_EQ(spritesOf("Gems", "explosion"), 3);
    // Quit from the pause menu while it bursts.
    tapKey("escape");
    ASSERT_TRUE(screenShown("EscMenu"));
    clickWidget("em/quit");
    // Quitting removes the mode while the explosion is still in the manager; from here on it has
    // no game to score for.
    EXPECT_EQ(mode(), nullptr);
    EXPECT_TRUE(screenShown("MainMenu"));
    frame();
    EXPECT_EQ(spritesOf("Gems", "explosion"), 0);
    // The next game, paused and resumed (which shows every sprite), gets none of its points.
    startPlay(Game::kArcade);
    Singleton<vorl::VariableManager>::instance()->setf("fall_steps", 1.0e9f);
    tapKey("escape");
    clickWidget("em/play");
    EXPECT_TRUE(screenShown("InGame"));
    // As many frames as the explosion test allows for the over event, so a leftover explosion
    // would have reported by now.
    frames(120);
    EXPECT_EQ(level()->getShownScore(), 0u);
    // Points wait as pending before they are shown, so both numbers must be zero.
    EXPECT_EQ(level()->getPendingScore(), 0);
}

TEST_F(Flow, ACoinFliesUpFallsBackAndCanBePickedOnce)
{
    arcade();
    Singleton<vorl::VariableManager>::instance()->seti("lvl_diff", 3);
    // The throw is random, so forty seeds are tried to check the limits of its velocity.
    for (unsigned seed = 0; seed < 40; ++seed) {
        gameSrand(seed);
        auto* coin = new CoinTrigger(vorl::Vector2(400, 300));
        triggers()->addTrigger(coin);
        frame();
        const vorl::Vector2 v = coin->getVelocity();
        EXPECT_GE(v.x, -200.0f);
        EXPECT_LE(v.x, 200.0f);
        // A frame has already passed since the throw. Gravity adds 326 x 0.017, about 5.5, so the
        // slowest throw of -250 may read about -244.5 by now.
        EXPECT_LE(v.y, -250.0f + 326.0f * 0.017f);
        // Needs no allowance for the frame, since gravity only makes the upward speed smaller.
        EXPECT_GE(v.y, -300.0f);
        castGameEvent(EVENT_LEVEL_WON);  // ends it
        frame();
    }
    EXPECT_EQ(spritesOf("Coins", "ig/coin"), 0);

    // Picked: once, for "lvl_diff" x 10.
    gameSrand(7);
    auto* coin = new CoinTrigger(vorl::Vector2(400, 300));
    triggers()->addTrigger(coin);
    frame();
    takeSounds();
    // The sprite's own rectangle gives the place to click, since the coin has already moved from
    // where it was thrown.
    const vorl::Vector2 at = coin->getSprite()->getRect().getCenter();
    pointerTo(at.x, at.y);
    leftButton(true);
    frame();
    leftButton(false);
    frame();
    EXPECT_EQ(coin->getSprite()->getSequenceName(), "pick");
    // A second press at the same place: the coin is already in its "pick" sequence and must give
    // neither points nor a sound again.
    leftButton(true);
    frame();
    leftButton(false);
    // Points move from pending to shown as frames pass, so only their sum is independent of
    // timing: 3 x 10 = 30, counted once.
    EXPECT_EQ(level()->getPendingScore() + static_cast<int>(level()->getShownScore()), 30);
    EXPECT_EQ(countOf(takeSounds(), "getcoin.ogg"), 1);
    ASSERT_TRUE(framesUntil([&] { return spritesOf("Coins", "ig/coin") == 0; }, 70));
}

TEST_F(Flow, ACoinEndsBelowTheScreenOrAtItsSideButNotAboveIt)
{
    arcade();
    // Thrown from near the top it rises past the top edge and comes back.
    gameSrand(3);
    auto* coin = new CoinTrigger(vorl::Vector2(400, 40));
    triggers()->addTrigger(coin);
    frame();
    bool wentAbove = false;
    float fastest = 0.0f;
    // Runs only while the coin's sprite exists, and for at most 400 frames, so a coin that never
    // ends fails the last check instead of hanging the test.
    for (int f = 0; f < 400 && spritesOf("Coins", "ig/coin") == 1; ++f) {
        frame();
        // The frame just run may have ended the coin, so its pointer must not be used before this
        // check.
        if (spritesOf("Coins", "ig/coin") == 0) break;
        // The bottom edge above 0 means that the whole coin is off the top, where it must live on.
        wentAbove = wentAbove || coin->getSprite()->getRect().bottom < 0.0f;
        fastest = std::max(fastest, coin->getVelocity().y);
        // The coin may overshoot the lower edge by one frame at its top speed: 400 / 60 is about
        // 6.7 pixels, plus one for rounding.
        EXPECT_LE(coin->getSprite()->getRect().top, 600.0f + 400.0f / 60.0f + 1.0f);
    }
    EXPECT_TRUE(wentAbove);
    // The fall speed stops at exactly 400. From a throw at -300 gravity needs about 700 / 326 =
    // 2.1 s to get there.
    EXPECT_FLOAT_EQ(fastest, 400.0f);
    EXPECT_EQ(spritesOf("Coins", "ig/coin"), 0);
}

TEST_F(Flow, TheReadyGoSequence)
{
    game()->getConfig().tips = 0;
    game()->loadLevel(Game::kArcade);
    GameEventLog events(EVENT_READYGO_OVER);
    frame();
    const std::uint32_t started = gameNow();
    EXPECT_TRUE(screenShown("ReadyGo"));
    EXPECT_EQ(findWidget<vorl::Image>("ReadyGo", "rg/title")->getSequenceName(), "idle");
    auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "readygo.ogg"), 1);
    ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 200));
    EXPECT_GE(engine()->getTime() - started, 2000u);
    EXPECT_FALSE(screenShown("ReadyGo"));
    // The first take emptied the record, so this counts the game music started since then.
    sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "game.music.ogg"), 1);
    const auto entries = logEntries();
    // Each search starts from the entry found before, so the three messages must stand in this
    // order and not merely be present.
    const auto at = std::find(entries.begin(), entries.end(), "3:ReadyGo Sequence started");
    ASSERT_NE(at, entries.end());
    const auto ending = std::find(at, entries.end(), "3:ReadyGo Sequence ending");
    ASSERT_NE(ending, entries.end());
    EXPECT_NE(std::find(ending, entries.end(), "3:ReadyGo Sequence ended"), entries.end());
}

// How a game ends, by the outcome.
class Endings : public Flow {
protected:
    // Hole 0 of every ring (at the top when play begins) taken, and the
    // next gem dropped onto them: the game ends.
    void dropOntoATakenTopHole()
    {
        mode()->pause();
        clearBoard();
        put(0, 0, 'g');
        put(1, 0, 'y');
        put(2, 0, 'p');
        mode()->resume();
        // Undoes the huge value set by arcade(), with which the gem would not come down to the
        // taken holes.
        Singleton<vorl::VariableManager>::instance()->setf("fall_steps", 10.0f);
        // A fatal failure here leaves only this helper, so callers wrap the call to stop as well.
        ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 200));
        tapKey("space");
    }
    void loseWithTopHoleTaken()
    {
        ASSERT_NO_FATAL_FAILURE(dropOntoATakenTopHole());
        // The mode disappears once the ending has played out; the limit of 600 frames is about 10
        // s.
        ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    }
};

TEST_F(Endings, AnArcadeLossWithAScoreThatEqualsTheBestRecordsNothing)
{
    // Equal to the score reached below, which is the edge case: a tie is not a record.
    game()->getConfig().bestScore = 45;
    game()->getConfig().bestTime = 100;
    arcade();
    level()->addScore(45);
    frames(10);
    // Read after the points are in and before the loss, so the comparison at the end covers just
    // what the ending writes.
    const std::string before = readFile(perUserConfigFile());
    loseWithTopHoleTaken();
    EXPECT_TRUE(screenShown("ArcadeLose"));
    EXPECT_FALSE(findWidget("ArcadeLose", "al/newrecord")->isVisible());
    EXPECT_FALSE(findWidget("ArcadeLose", "al/addtoranking")->isVisible());
    EXPECT_EQ(label("ArcadeLose", "al/score"), "000045");
    EXPECT_EQ(readFile(perUserConfigFile()), before);
}

TEST_F(Endings, ANormalLossShowsNormalLoseAndCasts512)
{
    Singleton<vorl::VariableManager>::instance()->seti("goal", 1000);
    startPlay(1);
    // The mask takes in both outcomes, so the comparison below also proves that no win was cast
    // beside the loss.
    GameEventLog events(EVENT_LEVEL_LOST | EVENT_LEVEL_WON);
    loseWithTopHoleTaken();
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_LOST}));
    EXPECT_TRUE(screenShown("NormalLose"));
    EXPECT_FALSE(screenShown("ArcadeLose"));
}

TEST_F(Endings, ASolvedPuzzleShowsItsScoreAndTime)
{
    startPlay(Game::kPuzzle);
    mode()->pause();
    clearBoard();
    put(2, 7, 'y');
    put(2, 8, 'y');
    put(2, 9, 'y');
    GameEventLog events(EVENT_LEVEL_WON | EVENT_LEVEL_LOST);
    // As in the explosion test, a tick cast by hand makes the game notice the run; clearing it
    // empties the board and solves the puzzle.
    castGameEvent(EVENT_TICK);
    mode()->resume();
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_WON}));
    EXPECT_TRUE(screenShown("PuzzleWin"));
    // Compared with the labels of the game screen instead of fixed texts, so the test does not
    // depend on how long the ending took.
    EXPECT_EQ(label("PuzzleWin", "al/score"), label("InGame", "ig/score"));
    EXPECT_EQ(label("PuzzleWin", "al/time"), label("InGame", "ig/time"));
    // The ending must give the input back, or the result screen could not be used.
    EXPECT_FALSE(Singleton<vorl::InputManager>::instance()->inputLock());
}

TEST_F(Endings, AnEndWhoseGameWasLeftMeanwhileOnlyFreesTheInput)
{
    arcade();
    ASSERT_NO_FATAL_FAILURE(dropOntoATakenTopHole());
    // Stops at the moment when the level has ended but its closing sequence is still running.
    ASSERT_TRUE(framesUntil([&] { return level()->hasEnded(); }, 60));
    // The game goes before its end has played out (its Level and skull with it).
    game()->deleteLogic();
    showScreen("MainMenu");
    // About 6.7 s, to let the orphaned ending run out; it must then unlock the input without
    // opening a result screen over the menu.
    frames(400);
    EXPECT_FALSE(Singleton<vorl::InputManager>::instance()->inputLock());
    EXPECT_FALSE(screenShown("ArcadeLose"));
    EXPECT_TRUE(screenShown("MainMenu"));
}

}  // namespace
