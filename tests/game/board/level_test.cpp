// The Level of a running game: the count-up of the score, the column crunch,
// the loss, the Puzzle's waiting gem, the win at a Normal goal, the tips
// before a level and the Puzzle's recolouring.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/variables/Variable.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/modes/GameLogic.h"
#include "game/tips/Tips.h"
#include "gui/Dialog.h"
#include "gui/GuiManager.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "support/GameEvents.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;
using vorl::SoundManager;

int countOf(const std::vector<std::string>& sounds, const std::string& name)
{
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
}

class LevelPlay : public GameTest {
protected:
    void arcade()
    {
        startPlay(Game::kArcade);
        mode()->pause();
        clearBoard();
        takeSounds();
    }
    void resume()
    {
        mode()->resume();
        frame();
    }
    // A Puzzle with its board full: the first drop's gem waits above the
    // taken top hole (null when it never got there).
    Gem* puzzleGemWaiting()
    {
        startPlay(Game::kPuzzle);
        EXPECT_NE(wheel(0)->gemAt(0), nullptr);
        tapKey("space");
        const float top = wheel(0)->getRect().top;
        const bool there = framesUntil(
            [&] {
                const Gem* g = level()->getFallingGem();
                return g != nullptr && g->getRect().bottom >= top;
            },
            60);
        return there ? level()->getFallingGem() : nullptr;
    }
};

TEST_F(LevelPlay, PendingPointsCountUpFiveAFrame)
{
    arcade();
    mode()->resume();
    level()->addScore(12);
    std::vector<unsigned> shown;
    for (int i = 0; i < 4; ++i) {
        frame();
        shown.push_back(level()->getShownScore());
    }
    // 12 points go up as 5, 5 and the remaining 2; the fourth frame has nothing left to add, hence
    // three counter sounds and not four.
    EXPECT_EQ(shown, (std::vector<unsigned>{5, 10, 12, 12}));
    EXPECT_EQ(countOf(takeSounds(), "counterincrease.ogg"), 3);
    EXPECT_EQ(label("InGame", "ig/score"), "000012");
}

TEST_F(LevelPlay, AFinishedExplosionAddsSevenAndAHalfTimesItsScoreBase)
{
    arcade();
    // The base of a run of n gems is n * (n - 1): four gems give 12, and 12 * 7.5 = 90; three give
    // 6 and so 45.
    const int cases[][2] = {{12, 90}, {6, 45}, {0, 0}, {20, 150}};
    for (const auto& c : cases) {
        // No frame runs between the cases, so the pending points pile up and only the difference
        // belongs to this case.
        const int before = level()->getPendingScore();
        g_scoreBase = c[0];
        castGameEvent(EVENT_EXPLOSION_OVER);
        EXPECT_EQ(level()->getPendingScore() - before, c[1]) << c[0];
    }
}

TEST_F(LevelPlay, AColumnAcrossTheRingsIsCrunchedOnATick)
{
    arcade();
    put(0, 2, 'R');  // outer hole 2 lies at 18 degrees
    put(1, 1, 'b');
    put(2, 1, 'b');
    // Not a column: red does not go with blue.
    put(0, 6, 'b');
    put(1, 3, 'R');
    put(2, 3, 'r');
    castGameEvent(EVENT_TICK);
    EXPECT_EQ(wheel(0)->gemAt(18), nullptr);
    EXPECT_EQ(wheel(1)->gemAt(18), nullptr);
    EXPECT_EQ(wheel(2)->gemAt(18), nullptr);
    EXPECT_NE(wheel(0)->gemAt(54), nullptr);
    EXPECT_EQ(level()->getSkull()->getSequenceName(), "crunch");
    EXPECT_EQ(countOf(takeSounds(), "skullstunt.ogg"), 1);
    resume();
    ASSERT_TRUE(framesUntil([&] { return level()->getShownScore() == 45; }, 120));
}

TEST_F(LevelPlay, AGemThatFindsTheTopHoleTakenEndsTheGame)
{
    arcade();
    // The top hole and the holes below it are taken, so nothing moves inward.
    put(0, 0, 'g');
    // Three different colours, so the column test does not crunch them and free the top hole.
    put(1, 0, 'y');
    put(2, 0, 'p');
    GameEventLog events(EVENT_LEVEL_ENDED | EVENT_GAME_OVER | EVENT_LEVEL_LOST | EVENT_LEVEL_WON);
    resume();
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 200));
    tapKey("space");
    ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 60));
    // The order matters as well as the codes. Arcade play ends without EVENT_LEVEL_LOST, which a
    // Normal level does send.
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_ENDED, EVENT_GAME_OVER}));
    EXPECT_EQ(level()->getSkull()->getSequenceName(), "smile");
    // Input stays locked while the melody plays and must be free again once the result screen is
    // up, as the last check of this test makes sure.
    EXPECT_TRUE(Singleton<vorl::InputManager>::instance()->inputLock());
    EXPECT_TRUE(mode()->isPaused());
    EXPECT_TRUE(mode()->isGameOver());
    const auto sounds = takeSounds();
    EXPECT_EQ(countOf(sounds, "gembreak.ogg"), 1);
    EXPECT_EQ(countOf(sounds, "losemelody.ogg"), 1);
    // The melody plays out, then the result screen.
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    EXPECT_TRUE(screenShown("ArcadeLose"));
    EXPECT_FALSE(screenShown("InGame"));
    EXPECT_FALSE(Singleton<vorl::InputManager>::instance()->inputLock());
}

TEST_F(LevelPlay, AGoalReachedInNormalPlayWinsAndGoesBackToTheMaze)
{
    // The goal is exactly what one run of three brings, 3 * 2 * 7.5 = 45, so reaching the goal is
    // enough and passing it is not needed.
    Singleton<vorl::VariableManager>::instance()->seti("goal", 45);
    Singleton<vorl::VariableManager>::instance()->setb("mazemode", true);
    startPlay(1);
    mode()->pause();
    clearBoard();
    put(2, 4, 'r');
    put(2, 5, 'r');
    put(2, 6, 'r');
    GameEventLog events(EVENT_LEVEL_ENDED | EVENT_GAME_OVER | EVENT_LEVEL_LOST | EVENT_LEVEL_WON);
    castGameEvent(EVENT_TICK);
    resume();
    ASSERT_TRUE(framesUntil([&] { return !events.codes.empty(); }, 120));
    // Normal play shows the score as a share of the goal, not as the six digits of Arcade.
    EXPECT_EQ(label("InGame", "ig/score"), "100 %");
    EXPECT_EQ(level()->getSkull()->getSequenceName(), "cry");
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_ENDED, EVENT_GAME_OVER, EVENT_LEVEL_WON}));
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    // "NormalWin" is not shown: its "nw/next" is pressed instead.
    EXPECT_FALSE(screenShown("NormalWin"));
    EXPECT_TRUE(screenShown("Maze"));
}

TEST_F(LevelPlay, AnEndedLevelEndsNoSecondTime)
{
    Singleton<vorl::VariableManager>::instance()->seti("goal", 45);
    startPlay(1);
    mode()->pause();
    clearBoard();
    put(0, 0, 'g');
    put(1, 0, 'y');
    put(2, 0, 'p');
    // Only the two outcomes are logged, so a second ending would show up as a second code.
    GameEventLog events(EVENT_LEVEL_LOST | EVENT_LEVEL_WON);
    resume();
    ASSERT_TRUE(framesUntil([&] { return level()->getFallingGem() != nullptr; }, 200));
    // A run bursts as the gem drops to the taken top hole: the game is lost
    // before the run's points reach the goal, and those points come in after.
    put(2, 4, 'r');
    put(2, 5, 'r');
    put(2, 6, 'r');
    castGameEvent(EVENT_TICK);
    tapKey("space");
    ASSERT_TRUE(framesUntil([&] { return level()->hasEnded(); }, 60));
    // These two checks make sure the loss really came first, with the goal not yet reached.
    // Without them the test could pass without ever meeting the late points.
    ASSERT_EQ(level()->getSkull()->getSequenceName(), "smile");
    ASSERT_LT(level()->getShownScore(), 45u);
    ASSERT_TRUE(framesUntil([&] { return mode() == nullptr; }, 600));
    // The log covers the whole melody, during which the late 45 points come in; they must not add
    // EVENT_LEVEL_WON.
    EXPECT_EQ(events.codes, (std::vector<int>{EVENT_LEVEL_LOST}));
    EXPECT_TRUE(screenShown("NormalLose"));
    EXPECT_FALSE(screenShown("Maze"));
}

TEST_F(LevelPlay, APuzzleGemWaitsAboveATakenTopHole)
{
    ASSERT_NE(puzzleGemWaiting(), nullptr);
    frames(3);
    Gem* waiting = level()->getFallingGem();
    ASSERT_NE(waiting, nullptr);
    EXPECT_FLOAT_EQ(waiting->getRect().getCenter().y, wheel(0)->getRect().top - 12.0f);
    EXPECT_FALSE(level()->hasEnded());
    // A free hole turned to the top takes it at once.
    wheel(0)->deleteGem(static_cast<unsigned>(wheel(0)->holeIndexAt(0)));
    frame();
    EXPECT_EQ(wheel(0)->gemAt(0), waiting);
}

TEST_F(LevelPlay, WhileAPuzzleGemWaitsTheScoreCountsUpAndTheRollStops)
{
    Gem* waiting = puzzleGemWaiting();
    ASSERT_NE(waiting, nullptr);
    // A run of three on the inner ring bursts on the next tick.
    put(2, 4, 'r');
    put(2, 5, 'r');
    put(2, 6, 'r');
    put(2, 3, 'b');
    put(2, 7, 'b');
    ASSERT_TRUE(framesUntil([&] { return level()->getShownScore() == 45; }, 180));
    frame();
    EXPECT_EQ(label("InGame", "ig/score"), "000045");
    EXPECT_EQ(level()->getFallingGem(), waiting);

    // A drag of the middle ring rolls; the roll stops once it rests, and the
    // next drag rolls again.
    SoundManager* sound = Singleton<SoundManager>::instance();
    for (int turn = 1; turn <= 2; ++turn) {
        SCOPED_TRACE(turn);
        takeSounds();
        ASSERT_TRUE(turnWheelTo(1, (wheel(1)->getRotationIndex() + 2) % 20));
        EXPECT_EQ(countOf(takeSounds(), "roce.loop.ogg"), 1);
        frames(10);
        EXPECT_FALSE(sound->isPlaying("roce.loop.ogg"));
    }
    EXPECT_EQ(level()->getFallingGem(), waiting);
    EXPECT_FALSE(level()->hasEnded());
}

// The tip dialog before a level, by the progress stored.
class TipsBeforeALevel : public LevelPlay {
protected:
    // Writes the settings to the stored configuration, by default with no progress and the tips
    // on.
    void beforeStart() override
    {
        GameConfig config;
        config.progress = progress;
        config.tips = tips;
        storeConfig(config);
    }
    // Gives a marker text when the dialog or its label is missing, so a failed comparison says
    // which of them it was.
    std::string tipText()
    {
        auto* dialog = dynamic_cast<vorl::Dialog*>(Singleton<vorl::GuiManager>::instance()->getTopDialog());
        if (dialog == nullptr) return "<no dialog>";
        auto* text = dynamic_cast<vorl::Label*>(dialog->getWindow()->getWidget("text"));
        return text != nullptr ? text->getText() : "<no text>";
    }
    bool tipHasIcon()
    {
        auto* dialog = dynamic_cast<vorl::Dialog*>(Singleton<vorl::GuiManager>::instance()->getTopDialog());
        return dialog != nullptr && dialog->getWindow()->getWidget("Tipimage") != nullptr;
    }
    // Counts the queue too, because gems taken from the stack wait there and would otherwise be
    // missed.
    int stackCount(int kind)
    {
        int n = 0;
        for (const Gem* g : level()->stack()) n += g->getKind() == kind ? 1 : 0;
        for (const Gem* g : level()->queue()) n += g->getKind() == kind ? 1 : 0;
        return n;
    }
    // Reads the byte back from the file and not from the Game's configuration, which proves that
    // the new progress was saved.
    std::uint8_t storedProgress() { return static_cast<std::uint8_t>(readFile(perUserConfigFile()).at(18)); }
    std::uint8_t progress = 0;
    std::uint8_t tips = 1;
};

TEST_F(TipsBeforeALevel, TheNextTipShowsAndTheIndexMovesOn)
{
    struct Case {
        std::uint8_t progress;
        int row;
        bool icon;
        std::uint8_t after;
    };
    // clang-format off
    const Case cases[] = {
        {0x00, 0, false, 0x01}, {0x02, 2, true, 0x03}, {0x0A, 10, false, 0x0B},
        {0x0E, 14, true, 0x40}, {0xC5, 5, false, 0xC6},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        game()->getConfig().progress = c.progress;
        game()->loadLevel(Game::kArcade);
        EXPECT_EQ(tipText(), tipTexts()[std::size_t(c.row)]);
        EXPECT_EQ(tipHasIcon(), c.icon);
        EXPECT_EQ(storedProgress(), c.after);
        answerDialog("OK");
        EXPECT_EQ(Singleton<vorl::GuiManager>::instance()->openDialogCount(), 0);
        EXPECT_TRUE(screenShown("ReadyGo"));
        // The level is removed and a frame run before the next case loads its own.
        game()->deleteLogic();
        frame();
    }
}

// The tip's picture stands off the window's left border as far as it stands
// off the header strip above it, as the text does on its side.
TEST_F(TipsBeforeALevel, TheTipsPictureStandsClearOfTheBorder)
{
    game()->getConfig().progress = 0x02;
    game()->loadLevel(Game::kArcade);
    frame();
    ASSERT_TRUE(tipHasIcon());
    auto* dialog = dynamic_cast<vorl::Dialog*>(Singleton<vorl::GuiManager>::instance()->getTopDialog());
    ASSERT_NE(dialog, nullptr);
    const vorl::Rect window = dialogRect();
    const vorl::Rect icon = dialog->getWindow()->getWidget("Tipimage")->getAbsoluteRect();
    const int left = static_cast<int>(window.left) + dialog->getWindow()->getBorderWidth();
    const int top = static_cast<int>(window.top) + dialog->getWindow()->getHeaderHeight();
    // Plain window from the border's inner edge (or the header's foot) to
    // the picture's gold frame, across the middle of the picture.
    const int midY = static_cast<int>(icon.getCenter().y), midX = static_cast<int>(icon.getCenter().x);
    int besideBorder = 0, belowHeader = 0;
    while (besideBorder < 40 && !goldAt(left + besideBorder, midY)) ++besideBorder;
    while (belowHeader < 40 && !goldAt(midX, top + belowHeader)) ++belowHeader;
    EXPECT_GE(belowHeader, 8);
    EXPECT_NEAR(besideBorder, belowHeader, 1) << "the picture's frame at " << left + besideBorder;
}

TEST_F(TipsBeforeALevel, TheStackIsMadeBeforeTheTipWithTheIndexAsItStood)
{
    game()->getConfig().progress = 0x01;
    game()->loadLevel(Game::kArcade);
    EXPECT_EQ(stackCount(Gem::RAINBOW), 0);  // tip row 2 has not been shown yet
    game()->deleteLogic();
    frame();
    game()->loadLevel(Game::kArcade);  // shows row 2 now, with Rainbows in the stack
    EXPECT_EQ(tipText(), tipTexts()[2]);
    EXPECT_EQ(stackCount(Gem::RAINBOW), 25);
}

TEST_F(TipsBeforeALevel, TheFirstPuzzleShowsThePuzzleTipOnce)
{
    game()->getConfig().progress = 0x03;
    game()->loadLevel(Game::kPuzzle);
    EXPECT_EQ(tipText(), tipTexts()[kPuzzleTip]);
    EXPECT_FALSE(tipHasIcon());
    // The Puzzle tip sets 0x20 and leaves the index at 3, so the tip that was due is not lost: the
    // second Puzzle shows row 3 and stores 0x24.
    EXPECT_EQ(storedProgress(), 0x23);
    answerDialog("OK");
    game()->deleteLogic();
    frame();
    game()->loadLevel(Game::kPuzzle);
    EXPECT_EQ(tipText(), tipTexts()[3]);
    EXPECT_EQ(storedProgress(), 0x24);
}

TEST_F(TipsBeforeALevel, WithTipsOffTheReadyGoComesAtOnceAndTheIndexStays)
{
    game()->getConfig().tips = 0;
    game()->getConfig().progress = 0x05;
    game()->loadLevel(Game::kArcade);
    EXPECT_EQ(Singleton<vorl::GuiManager>::instance()->openDialogCount(), 0);
    frame();
    EXPECT_TRUE(screenShown("ReadyGo"));
    EXPECT_EQ(game()->getConfig().progress, 0x05);
    // The index limits the special gems even with the tips off: at 5 there are no Bombs yet.
    EXPECT_EQ(stackCount(Gem::BOMB), 0);
}

TEST_F(LevelPlay, APuzzleHandsOutOnlyColoursStillOnTheWheels)
{
    startPlay(Game::kPuzzle);
    clearBoard();
    put(2, 0, 'b');
    put(1, 5, 'r');
    const char codes[] = "gypbrgyp";
    std::deque<Gem*>& queue = level()->queue();
    // The position in the string is the colour number, b = 1 up to r = 5; the '?' fills place 0,
    // which is no colour.
    for (std::size_t i = 0; i < 8; ++i) queue[i]->setColour(std::string("?bgypr").find(codes[i]));
    level()->recolourQueue();
    std::string after;
    for (std::size_t i = 0; i < 8; ++i) after += codeOf(queue[i]);
    // Only blue and red are on the wheels. Those two stay as they are, while each green, yellow
    // and pink gem turns red.
    EXPECT_EQ(after, "rrrbrrrr");
    for (const Gem* g : level()->stack()) {
        // Special gems are passed over, as the rule is about coloured gems.
        if (g->getKind() != Gem::NORMAL) continue;
        EXPECT_TRUE(g->getColour() == Gem::BLUE || g->getColour() == Gem::RED);
    }
    // With no colour left on the wheels nothing changes.
    clearBoard();
    queue[0]->setColour(Gem::GREEN);
    level()->recolourQueue();
    EXPECT_EQ(queue[0]->getColour(), Gem::GREEN);
}

TEST_F(LevelPlay, APuzzlesRefillKeepsThePuzzlesShareOfSpecials)
{
    // With all tips shown every kind of gem the Puzzle allows can be in the mix, so the counts
    // below depend on the mode alone.
    game()->getConfig().progress = GameConfig::kAllTipsShown;
    startPlay(Game::kPuzzle);
    // The stack holds plain pointers, so the gems are deleted before the list is cleared.
    for (Gem* g : level()->stack()) delete g;
    level()->stack().clear();
    // The drop clears "puzzlemode"; the slide it lets go refills the stack.
    tapKey("space");
    ASSERT_TRUE(framesUntil([&] { return level()->getRunningSlide() != nullptr || level()->getFallingGem(); }, 30));
    int slowdowns = 0, rainbows = 0;
    std::size_t gems = 0;
    for (const Gem* g : level()->stack()) {
        slowdowns += g->getKind() == Gem::SLOWDOWN ? 1 : 0;
        rainbows += g->getKind() == Gem::RAINBOW ? 1 : 0;
        ++gems;
    }
    // The refill has already handed one gem to the back of the queue. It belongs to the new mix
    // and has to be counted with the stack.
    const Gem* taken = level()->queue().back();
    slowdowns += taken->getKind() == Gem::SLOWDOWN ? 1 : 0;
    rainbows += taken->getKind() == Gem::RAINBOW ? 1 : 0;
    EXPECT_EQ(gems + 1, stackMix(100, 0, true, true).size());
    EXPECT_EQ(slowdowns, 0);
    // A 100-gem mix has 10 Rainbows and no Slowdowns for the Puzzle, but 5 and 2 in other modes,
    // so these counts tell which share the refill used.
    EXPECT_EQ(rainbows, 10);
}

TEST_F(LevelPlay, OutsideThePuzzleNothingIsRecoloured)
{
    arcade();
    put(2, 0, 'b');
    // Green is not on the wheels, so a Puzzle would change this gem; in Arcade it must stay green.
    level()->queue()[0]->setColour(Gem::GREEN);
    level()->recolourQueue();
    EXPECT_EQ(level()->queue()[0]->getColour(), Gem::GREEN);
}

}  // namespace
