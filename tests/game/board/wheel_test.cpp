// The wheels of a running Arcade game: hole geometry, dragging with the
// scripted mouse, nudges and the settle pass of a tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/modes/GameLogic.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class WheelPlay : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        startPlay(Game::kArcade);
        // No gem comes while the tests arrange the board.
        mode()->pause();
        clearBoard();
        // Drops the sounds made by starting the game, so that a test finds only its own.
        takeSounds();
    }

    // The pointer on a circle round the wheels' centre: d pixels away at a
    // screen angle (0 up, counter-clockwise).
    static vorl::Vector2 around(float d, float degrees)
    {
        const float t = (degrees + 90.0f) * 3.1415927f / 180.0f;
        return {Wheel::kCentreX + std::cos(t) * d, Wheel::kCentreY - std::sin(t) * d};
    }
    void pointerAround(float d, float degrees)
    {
        const vorl::Vector2 p = around(d, degrees);
        pointerTo(p.x, p.y);
    }
    void resume()
    {
        mode()->resume();
        frame();
    }
    static int countOf(const std::vector<std::string>& sounds, const std::string& prefix)
    {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    // Nudges until a hole step empties the ring's accumulator (it lives for
    // the whole run, so earlier tests may have left degrees in it).
    static void emptyNudges(Wheel* w)
    {
        const int index = w->getRotationIndex();
        while (w->getRotationIndex() == index) w->nudge(true);
    }
    // The ring at rest on that rotation index, by whole steps of nudges.
    static void restAt(Wheel* w, int index)
    {
        emptyNudges(w);
        while (w->getRotationIndex() != index)
            for (int i = 0; i < 2 * w->getStep(); ++i) w->nudge(false);
    }
};

TEST_F(WheelPlay, HolesLieOnCirclesInsideTheRings)
{
    struct Case {
        int ring;
        unsigned hole;
        float x, y;
    };
    // The radii are 200, 160 and 120, and holes are numbered counter-clockwise from the top. Hole
    // 10 of 40 and hole 5 of 20 are both a quarter turn round, so both lie left of the centre.
    const Case cases[] = {
        {0, 0, 400, 172}, {0, 10, 200, 372}, {0, 20, 400, 572}, {0, 30, 600, 372},
        {1, 0, 400, 212}, {1, 5, 240, 372},  {2, 0, 400, 252},  {2, 15, 520, 372},
    };
    for (const Case& c : cases) {
        const vorl::Vector2 p = wheel(c.ring)->holePosition(c.hole);
        EXPECT_NEAR(p.x, c.x, 0.01) << c.ring << "/" << c.hole;
        EXPECT_NEAR(p.y, c.y, 0.01) << c.ring << "/" << c.hole;
    }
    Gem* gem = put(0, 10, 'b');
    EXPECT_EQ(gem->getRect().getCenter().x, 200.0f);
    // Wheels are 40 apart in depth and a gem sits 10 above its own, so an outer gem at 290 stays
    // below the middle wheel at 320.
    EXPECT_EQ(gem->getZ(), wheel(0)->getZ() + 10);
    EXPECT_EQ(wheel(0)->getZ(), 280);
    EXPECT_EQ(wheel(1)->getZ(), 320);
    EXPECT_EQ(wheel(2)->getZ(), 360);
}

TEST_F(WheelPlay, AnAngleBetweenTheHolesNamesNoHole)
{
    Wheel* inner = wheel(2);
    EXPECT_TRUE(inner->isFree(18));
    EXPECT_FALSE(inner->isFree(9));
    put(2, 1, 'b');
    EXPECT_EQ(inner->gemAt(9), nullptr);
    Gem* gem = makeGem('g');
    inner->insertGem(9, gem);
    EXPECT_EQ(inner->gemAt(0), nullptr);
    EXPECT_EQ(inner->gemAt(18)->getColour(), Gem::BLUE);
    delete gem;
    EXPECT_TRUE(wheel(0)->isFree(9));
    EXPECT_TRUE(wheel(0)->isFree(-9));  // 351
}

TEST_F(WheelPlay, ATurnedRingBringsItsLastHoleToTheTop)
{
    Wheel* outer = wheel(0);
    emptyNudges(outer);
    const int index = outer->getRotationIndex();
    // 18 half degrees counter-clockwise: one hole.
    for (int i = 0; i < 18; ++i) outer->nudge(false);
    // The modulo covers a start on index 39, from which one more step leads to 0.
    EXPECT_EQ(outer->getRotationIndex(), (index + 1) % 40);
    EXPECT_FLOAT_EQ(outer->getRotationAngle(), static_cast<float>(((index + 1) % 40) * 9));
    // Rotation index 1 at one step: the top holds hole 39.
    restAt(outer, 1);
    ASSERT_FLOAT_EQ(outer->getRotationAngle(), 9.0f);
    // Turning counter-clockwise by one hole carries hole 0 to 9 degrees and brings hole 39, the
    // one before it, up to 0.
    EXPECT_EQ(outer->holeIndexAt(0), 39);
    EXPECT_EQ(outer->holeAngle(39), 0);
    EXPECT_EQ(outer->holeAngle(0), 9);
}

TEST_F(WheelPlay, ByRotationIndexTheLookupIgnoresWhereTheRingIsDrawn)
{
    Wheel* outer = wheel(0);
    restAt(outer, 1);
    EXPECT_EQ(outer->holeIndexAt(0), 39);
    EXPECT_EQ(outer->holeIndexAt(0, outer->getRotationIndex()), 39);
    // 8 degrees on, still rotation index 1: drawn nearer the next hole's
    // turn, so hole 38 is drawn nearest the top while hole 39 still holds it.
    for (int i = 0; i < 16; ++i) outer->nudge(false);
    ASSERT_EQ(outer->getRotationIndex(), 1);
    ASSERT_FLOAT_EQ(outer->getRotationAngle(), 17.0f);
    EXPECT_EQ(outer->holeIndexAt(0), 38);
    EXPECT_EQ(outer->holeIndexAt(0, outer->getRotationIndex()), 39);
    EXPECT_EQ(outer->holeAngle(39), 0);

    // Any turn, whatever the ring shows now.
    struct Case {
        int ring, angle, rotationIndex, hole;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, 0},  {0, 9, 0, 1},   {0, 0, 39, 1},  {0, 351, 0, 39}, {0, -9, 1, 38},
        {0, 378, 1, 1}, {0, 180, 20, 0}, {2, 0, 19, 1}, {2, 342, 0, 19}, {1, 90, 5, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(wheel(c.ring)->holeIndexAt(c.angle, c.rotationIndex), c.hole)
            << "ring " << c.ring << " at " << c.angle << ", turned " << c.rotationIndex;
    }
}

TEST_F(WheelPlay, HalfAStepBackFromTheTopCountsTheHalfStepInWholeDegrees)
{
    Wheel* outer = wheel(0);
    restAt(outer, 0);
    // 4.5 degrees back from rotation index 0: past 360 - 4, the half step
    // in whole degrees, so the ring counts as turned to index 39 and hole 1
    // is at the top. A half step of 4.5 would leave it at hole 0.
    for (int i = 0; i < 9; ++i) outer->nudge(true);
    ASSERT_EQ(outer->getRotationIndex(), 0);
    ASSERT_FLOAT_EQ(outer->getRotationAngle(), 355.5f);
    EXPECT_EQ(outer->holeIndexAt(0), 1);
    // Half a degree nearer the top, at 360 - 4: hole 0 again.
    outer->nudge(false);
    ASSERT_FLOAT_EQ(outer->getRotationAngle(), 356.0f);
    EXPECT_EQ(outer->holeIndexAt(0), 0);
}

TEST_F(WheelPlay, NudgesStepOneHoleAfterAWholeStepOfThem)
{
    struct Case {
        int ring;
        int nudges;
    };
    // The counts are the step divided by half a degree: 9 / 0.5 = 18 and 18 / 0.5 = 36.
    for (const Case& c : {Case{0, 18}, Case{1, 36}, Case{2, 36}}) {
        Wheel* w = wheel(c.ring);
        emptyNudges(w);
        // emptyNudges has just stepped the ring and may have made roll sounds, which would spoil
        // the count below.
        takeSounds();
        const int index = w->getRotationIndex();
        // Stops one nudge short. The outer ring is then 17 * 0.5 = 8.5 degrees behind its hole but
        // keeps its index; from index 0 the angle reads 351.5, hence the normalising.
        for (int i = 1; i < c.nudges; ++i) w->nudge(true);
        EXPECT_EQ(w->getRotationIndex(), index) << c.ring;
        EXPECT_FLOAT_EQ(w->getRotationAngle(),
                        normaliseAngle(static_cast<float>(index * w->getStep()) - 0.5f * (c.nudges - 1)));
        w->nudge(true);
        const int count = static_cast<int>(w->getHoleCount());
        // Adding the count before taking one away keeps the sum from going negative when the index
        // is 0.
        EXPECT_EQ(w->getRotationIndex(), (index + count - 1) % count) << c.ring;
        // The accumulator is empty again: the ring rests on its hole.
        EXPECT_FLOAT_EQ(w->getRotationAngle(), static_cast<float>(w->getRotationIndex() * w->getStep()));
        EXPECT_EQ(countOf(takeSounds(), "roll"), 1);
    }
}

TEST_F(WheelPlay, APressGrabsTheRingWhoseBandHoldsIt)
{
    resume();
    struct Case {
        int distance;
        int grabbed;  // ring, or -1
    };
    const Case cases[] = {{220, 0}, {219, 0}, {181, 0},  {180, 1},  {141, 1},
                          {140, 2}, {101, 2}, {100, -1}, {221, -1}, {20, -1}};
    for (const Case& c : cases) {
        pointerTo(400, static_cast<float>(372 - c.distance));
        frame();
        leftButton(true);
        frame();
        for (int ring = 0; ring < 3; ++ring) EXPECT_EQ(wheel(ring)->isGrabbed(), ring == c.grabbed) << c.distance;
        leftButton(false);
        frame();
    }
}

// A quick hand presses and moves on within one frame: the ring under the
// press is grabbed, and the move turns it.
TEST_F(WheelPlay, AQuickGrabTakesTheRingWhereThePressWentDown)
{
    resume();
    struct Case {
        float fromDistance, fromDegrees, toDistance, toDegrees;
        int ring;   // grabbed
        int holes;  // turned counter-clockwise by the move
    };
    // clang-format off
    const Case cases[] = {
        {200, 0, 200, 10, 0, 1},   // along the outer ring, more than its step of 9
        {160, 0, 205, 0, 1, 0},    // from the middle ring out onto the outer one
        {120, 0, 120, 40, 2, 2},   // round the inner ring, two steps of 18
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        Wheel* w = wheel(c.ring);
        const int count = static_cast<int>(w->getHoleCount());
        const int start = w->getRotationIndex();
        pointerAround(c.fromDistance, c.fromDegrees);
        frame();
        leftButton(true);
        pointerAround(c.toDistance, c.toDegrees);
        frame();
        for (int ring = 0; ring < 3; ++ring) EXPECT_EQ(wheel(ring)->isGrabbed(), ring == c.ring) << ring;
        EXPECT_EQ(w->getRotationIndex(), (start + c.holes) % count);
        leftButton(false);
        frame();
    }
}

TEST_F(WheelPlay, DraggingTurnsSmoothlyAndStepsWholeHoles)
{
    resume();
    Wheel* outer = wheel(0);
    const int start = outer->getRotationIndex();
    pointerAround(200, 0);
    frame();
    leftButton(true);
    frame();
    takeSounds();
    // 25 degrees round: two holes and two roll sounds; the other 7 are dropped.
    pointerAround(200, 25);
    frame();
    // 25 degrees hold two steps of 9, with 7 left over.
    EXPECT_EQ(outer->getRotationIndex(), (start + 2) % 40);
    EXPECT_FLOAT_EQ(outer->getRotationAngle(), static_cast<float>(((start + 2) % 40) * 9));
    EXPECT_EQ(countOf(takeSounds(), "roll"), 2);
    // The next turn counts from the pointer's new direction.
    pointerAround(200, 30);
    frame();
    EXPECT_EQ(outer->getRotationIndex(), (start + 2) % 40);
    // From 25 to 30 is 5 degrees, less than a step, so only the angle moves. Had the 7 dropped
    // degrees been kept, the sum of 12 would have turned another hole.
    EXPECT_NEAR(outer->getRotationAngle(), ((start + 2) % 40) * 9 + 5.0f, 0.5);
    // The rolling loop plays while the ring turns and stops 100 ms after.
    EXPECT_TRUE(Singleton<vorl::SoundManager>::instance()->isPlaying("roce.loop.ogg"));
    // The pointer stays still for these frames, so the loop runs out although the button is still
    // down.
    frames(8);
    EXPECT_FALSE(Singleton<vorl::SoundManager>::instance()->isPlaying("roce.loop.ogg"));
    // The release snaps to the nearest hole.
    leftButton(false);
    frame();
    EXPECT_FALSE(outer->isGrabbed());
    // 5 of 9 degrees is past the half, so the ring goes on to the third hole.
    EXPECT_FLOAT_EQ(outer->getRotationAngle(), static_cast<float>(((start + 3) % 40) * 9));
}

TEST_F(WheelPlay, ADragAcrossTheTopTurnsTheShortWay)
{
    resume();
    Wheel* middle = wheel(1);
    const int start = middle->getRotationIndex();
    pointerAround(160, 10);
    frame();
    leftButton(true);
    frame();
    pointerAround(160, -10);  // 350 degrees
    frame();
    EXPECT_EQ(middle->getRotationIndex(), (start + 19) % 20);
    pointerAround(160, 12);
    frame();
    EXPECT_EQ(middle->getRotationIndex(), start);
    leftButton(false);
    frame();
}

TEST_F(WheelPlay, TheReleaseSnapsToTheNearerHoleAndATieKeepsTheLower)
{
    resume();
    Wheel* outer = wheel(0);
    struct Case {
        float pointer;  // degrees round from the grab
        int index;
    };
    for (const Case& c : {Case{-3, 0}, Case{-5, 39}, Case{4, 0}, Case{5, 1}}) {
        restAt(outer, 0);
        pointerAround(200, 0);
        frame();
        leftButton(true);
        frame();
        pointerAround(200, c.pointer);
        frame();
        leftButton(false);
        frame();
        EXPECT_EQ(outer->getRotationIndex(), c.index) << c.pointer;
        EXPECT_FLOAT_EQ(outer->getRotationAngle(), static_cast<float>(c.index * 9)) << c.pointer;
    }
    // Exactly half a step between two holes.
    emptyNudges(outer);
    const int index = outer->getRotationIndex();
    for (int i = 0; i < 9; ++i) outer->nudge(false);
    outer->snapToHole();
    EXPECT_EQ(outer->getRotationIndex(), index);
}

TEST_F(WheelPlay, WhilePausedOrSpinningByItselfTheMouseDoesNotTurnIt)
{
    Wheel* inner = wheel(2);
    const int start = inner->getRotationIndex();
    // Paused (the set-up paused the game): the events are refused.
    vorl::MouseEvent press(vorl::MouseEvent::LEFT_PRESSED, around(120, 0), true, false, around(120, 0));
    EXPECT_FALSE(inner->handleEvent(nullptr, &press));
    resume();
    inner->beginAutoSpin();
    pointerAround(120, 0);
    frame();
    leftButton(true);
    frame();
    EXPECT_FALSE(inner->isGrabbed());
    // A grabbed ring would turn three holes of 18 degrees here.
    pointerAround(120, 60);
    frame();
    EXPECT_EQ(inner->getRotationIndex(), start);
    leftButton(false);
    frame();
    inner->endAutoSpin();
    EXPECT_FALSE(inner->isAutoSpinning());
}

TEST_F(WheelPlay, AGemMovesOneRingInwardPerTickAndRestsAtTheEnd)
{
    Level* lvl = level();
    Gem* gem = makeGem('b');
    wheel(0)->insertGem(0, gem);
    // The gem must be both in a hole and known to the level as the falling one; the tick then
    // carries it inwards.
    lvl->setFallingGem(gem);
    std::vector<int> heard;
    // The listener writes through a pointer to heard, which is declared first and so outlives it.
    struct Listener : vorl::GameListener {
        std::vector<int>* codes;
        explicit Listener(std::vector<int>* c) : vorl::GameListener(EVENT_GEM_AT_REST), codes(c) { init(); }
        bool handleEvent(vorl::EventSender*, vorl::Event* e) override
        {
            codes->push_back(e->getCode());
            return true;
        }
    } listener(&heard);
    // The mode is still paused, so these three casts are the ticks. Angle 0 is a hole on all the
    // rings, and the gem keeps that angle on its way in.
    for (const char* expect : {"middle", "inner", "rest"}) {
        castGameEvent(EVENT_TICK);
        SCOPED_TRACE(expect);
        if (std::string(expect) == "middle") {
            EXPECT_EQ(wheel(1)->gemAt(0), gem);
        }
        if (std::string(expect) == "inner") {
            EXPECT_EQ(wheel(2)->gemAt(0), gem);
        }
        // The list is never cleared, so this also shows that the event comes once, on the third
        // tick and no earlier.
        EXPECT_EQ(heard.size(), std::string(expect) == "rest" ? 1u : 0u);
    }
    EXPECT_EQ(lvl->getFallingGem(), nullptr);
    const auto sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "gemfix.ogg"), sounds.end());
}

TEST_F(WheelPlay, ARunOfThreeExplodesWithTheSkullsCrunch)
{
    put(2, 3, 'b');
    put(2, 4, 'b');
    put(2, 5, 'b');
    // The empty hole 6 parts this gem from the run, so it must survive.
    put(2, 7, 'g');
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();
    const std::size_t before = triggers->getTriggerCount();
    castGameEvent(EVENT_TICK);
    EXPECT_EQ(ringCodes(2), ".......g............");
    // The three gems share one explosion, so a single trigger is added.
    EXPECT_EQ(triggers->getTriggerCount(), before + 1);
    EXPECT_EQ(level()->getSkull()->getSequenceName(), "crunch");
    const auto sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "skullstunt.ogg"), sounds.end());
    // Once it has burst, 45 points count up.
    resume();
    ASSERT_TRUE(framesUntil([&] { return level()->getShownScore() == 45; }, 120));
}

TEST_F(WheelPlay, ALoneBombExplodesAloneWithoutTheCrunch)
{
    // A bomb needs no run of three: it goes on the first tick.
    put(2, 8, 'B');
    castGameEvent(EVENT_TICK);
    EXPECT_EQ(ringCodes(2), "....................");
    EXPECT_NE(level()->getSkull()->getSequenceName(), "crunch");
    const auto sounds = takeSounds();
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "skullstunt.ogg"), sounds.end());
}

TEST_F(WheelPlay, SpecialGemsThatComeToRestActAndExplodeEachAlone)
{
    // The two lie in neighbouring holes, yet they are not joined into one explosion.
    put(2, 0, 'S');
    put(2, 1, 'X');
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();
    const std::size_t before = triggers->getTriggerCount();
    castGameEvent(EVENT_TICK);
    EXPECT_EQ(ringCodes(2), "....................");
    // A Slowdown and a RandomSpin, and one explosion for each gem.
    EXPECT_EQ(triggers->getTriggerCount(), before + 4);
    EXPECT_EQ(label("InGame", "ig/difficulty"), "LEVEL 1");
}

TEST_F(WheelPlay, ReleasingAWheelDeletesTheGemsInItsHoles)
{
    // This wheel belongs to no level, so the test must both release and delete it. Its 20 holes
    // are 18 degrees apart, so the gems below fill holes 0 and 1.
    Wheel* loose = new Wheel("lit_wheel.tga", 20, 140);
    loose->init();
    loose->insertGem(0, makeGem('b'));
    loose->insertGem(18, makeGem('r'));
    // Without a game mode too: the gems go with their wheel.
    game()->deleteLogic();
    loose->release();
    // The hole must be emptied too, or it would point to a deleted gem.
    EXPECT_EQ(loose->gemIn(0), nullptr);
    delete loose;
    // An empty group proves that both gems are gone, the one in hole 1 as well.
    EXPECT_EQ(Singleton<vorl::SpriteManager>::instance()->getGroup("Gems")->members().size(), 0u);
}

}  // namespace
