// The ready-made triggers and the killable trigger in a running engine, on
// the game clock, as the game uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Headless.h"
#include "KGameWindow.h"
#include "KGraphic.h"
#include "engine/core/Singleton.h"
#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"
#include "engine/resources/Sound.h"
#include "engine/sprites/Sprite.h"
#include "engine/triggers/Trigger.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/triggers/Triggers.h"
#include "engine/variables/Variable.h"
#include "support/EngineFixture.h"

namespace {

using namespace vorl;

// Runs the ready-made triggers inside a live engine whose clock stands still until a test moves
// it. Tests either call the manager's update with a time of their own, which leaves the clock
// alone, or use frameAt to move the clock and run a whole frame. Triggers built with a duration
// count it from the clock at construction, so the time has to be set before they are created. The
// helper classes report through references to locals of the test, which must outlive the triggers
// and events that hold them.
class Triggers : public testkit::EngineTest {
protected:
    // The clock moves only where a test sets it.
    void SetUp() override
    {
        EngineTest::SetUp();
        plat::test::setPacing(plat::test::Pacing::Manual);
    }
    TriggerManager* triggers() { return Singleton<TriggerManager>::instance(); }
    VariableManager* variables() { return Singleton<VariableManager>::instance(); }
    // One frame of the game at ms on the platform's clock.
    void frameAt(std::uint32_t ms)
    {
        plat::test::setTime(ms);
        frame();
    }
};

// A game event that counts its deletions.
class CountedEvent : public GameEvent {
public:
    CountedEvent(int code, int& deletions) : GameEvent(code), deletions_(deletions) {}
    ~CountedEvent() override { ++deletions_; }

private:
    int& deletions_;
};

// Notes what reaches it: "code from sender".
class Witness : public GameListener {
public:
    explicit Witness(int mask = 0) : GameListener(mask) {}
    bool handleEvent(EventSender* sender, Event* event) override
    {
        // Copies the type and code instead of keeping the event, which may be deleted as soon as
        // the cast is over.
        heard.push_back({sender, event->getType(), event->getCode()});
        return true;
    }
    struct Heard {
        EventSender* sender;
        int type;
        int code;
    };
    std::vector<Heard> heard;
};

// Journals its operations so that the moment of the kill can be read off. The start override has
// to call the base, since a killable hears game events only once it has started.
class Killable : public KillableTrigger {
public:
    Killable(int mask, std::uint32_t start, std::uint32_t end, std::vector<std::string>& journal)
        : KillableTrigger(mask, start, end), journal_(journal)
    {
    }
    void start(std::uint32_t now) override
    {
        KillableTrigger::start(now);
        journal_.push_back("start@" + std::to_string(now));
    }
    void update(std::uint32_t now) override { journal_.push_back("update@" + std::to_string(now)); }
    void finish(std::uint32_t now) override
    {
        KillableTrigger::finish(now);
        journal_.push_back("finish@" + std::to_string(now));
    }

private:
    std::vector<std::string>& journal_;
};

struct KillCase {
    int mask;
    int code;
    bool killed;
};

TEST_F(Triggers, AKillableEndsAtTheNextPassAfterAGameEventUnderItsMask)
{
    // An event kills when its code shares a bit with the mask: 6 & 2 is 2 and 2174 & 2048 is 2048,
    // but 4 & 8 is 0. A mask of 0 shares no bit with any code.
    const KillCase cases[] = {{4, 4, true}, {4, 8, false}, {6, 2, true}, {0, 4, false}, {2174, 2048, true}};
    for (const KillCase& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask) + " code " + std::to_string(c.code));
        std::vector<std::string> journal;
        triggers()->addTrigger(new Killable(c.mask, 0, 1000, journal));
        triggers()->update(10);
        // The cast itself writes nothing to the journal. The killed trigger still gets its update
        // in the pass at 20 and is finished right after it.
        engine()->cast(nullptr, new GameEvent(c.code));
        triggers()->update(20);
        if (c.killed) {
            EXPECT_EQ(journal, (std::vector<std::string>{"start@10", "update@10", "update@20", "finish@20"}));
            EXPECT_EQ(triggers()->getTriggerCount(), 0u);
        } else {
            EXPECT_EQ(journal, (std::vector<std::string>{"start@10", "update@10", "update@20"}));
            // Runs the survivor to its own end. It holds a reference to this round's journal, so
            // it must be gone before the round ends, and the next case needs an empty manager for
            // its count.
            triggers()->update(1000);
            EXPECT_EQ(journal.back(), "finish@1000");
        }
    }
}

TEST_F(Triggers, AKillableListensOnlyOnceStartedAndAKilledOneWaitsForItsStart)
{
    std::vector<std::string> journal;
    auto* waiting = new Killable(4, 100, 1000, journal);
    triggers()->addTrigger(waiting);
    engine()->cast(nullptr, new GameEvent(4));  // not listening yet
    EXPECT_EQ(waiting->endTime(), 1000u);

    GameEvent kill(4);
    // Calls the handler directly, since a trigger that has not started gets no events from the
    // engine. The kill brings the end forward but not the start: nothing happens at 50, and at 100
    // the trigger starts, updates and finishes in one pass instead of living until 1000.
    waiting->handleEvent(nullptr, &kill);
    triggers()->update(50);
    EXPECT_TRUE(journal.empty());
    triggers()->update(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@100", "update@100", "finish@100"}));
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

TEST_F(Triggers, ARemovedKillableNoLongerHearsGameEvents)
{
    std::vector<std::string> journal;
    auto* k = new Killable(4, 0, 1000, journal);
    triggers()->addTrigger(k);
    triggers()->update(1);
    triggers()->removeTrigger(k);
    engine()->cast(nullptr, new GameEvent(4));  // must not reach the deleted trigger
    // Shows that casts still reach listeners under the same mask after the removal. It joins after
    // the first cast and so hears only the second.
    Witness late(4);
    late.init();
    engine()->cast(nullptr, new GameEvent(4));
    EXPECT_EQ(late.heard.size(), 1u);
}

TEST_F(Triggers, AnEventCastByATriggerKillsALaterOneInTheSamePass)
{
    std::vector<std::string> journal;
    int deletions = 0;
    plat::test::setTime(30);
    triggers()->addTrigger(new DelayedEventTrigger(new CountedEvent(4, deletions), 20));  // ends at 50
    // Added after the event trigger, so its turn comes later in each pass. The pass at 40 starts
    // it and makes it listen. At 50 the event is cast before its turn, and it finishes in that
    // same pass.
    triggers()->addTrigger(new Killable(4, 0, 1000, journal));
    triggers()->update(40);
    triggers()->update(50);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@40", "update@40", "update@50", "finish@50"}));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

// The frame as the player sees it: a white frame dimmed by the fade.
TEST_F(Triggers, ABouncingFadeDarkensTheFrameAndBringsItBack)
{
    // On a white frame the brightness of a pixel is the fade level itself: at 0.75 a channel
    // should be near 255 * 0.75, rounded to 191.
    KGraphic::setClearColor(1, 1, 1, 1);
    plat::test::setFrameCapture(true);
    frameAt(0);
    // The last argument makes the fade bounce: 1000 ms down and 1000 ms back up. At 250 the level
    // is 1 - 250/1000 = 0.75, at 1250 it is 250/1000 = 0.25, and at 2600 the trigger is gone and
    // the level stays at 1.
    triggers()->addTrigger(new Fade(true, 1000, true));
    struct Sample {
        std::uint32_t ms;
        float level;
    };
    const Sample samples[] = {{0, 1.0f},     {250, 0.75f}, {500, 0.5f},  {750, 0.25f}, {1000, 0.0f},
                              {1250, 0.25f}, {1500, 0.5f}, {2000, 1.0f}, {2600, 1.0f}};
    for (const Sample& s : samples) {
        SCOPED_TRACE("at " + std::to_string(s.ms) + " ms");
        frameAt(s.ms);
        EXPECT_NEAR(engine()->getWindow()->getFadeLevel(), s.level, 1e-4);
        const std::uint32_t centre = plat::test::pixel(400, 300);
        const std::uint32_t corner = plat::test::pixel(0, 0);
        // The middle and a corner must match, so the fade covers the whole frame evenly. Two
        // separate colour channels are then checked, so a tint would show up too.
        EXPECT_EQ(centre, corner);
        EXPECT_NEAR(static_cast<int>(centre & 0xFF), std::lround(255 * s.level), 2);
        EXPECT_NEAR(static_cast<int>((centre >> 16) & 0xFF), std::lround(255 * s.level), 2);
    }
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

// Notes every level a fade computes, before the window clamps it.
class FadeProbe : public Fade {
public:
    FadeProbe(bool toBlack, std::uint32_t d, std::vector<float>& levels) : Fade(toBlack, d, false), levels_(levels) {}
    void update(std::uint32_t now) override
    {
        // The base has to compute the level of this pass first, or the probe would note the one
        // before.
        Fade::update(now);
        levels_.push_back(getLevel());
    }
    void finish(std::uint32_t now) override
    {
        Fade::finish(now);
        // The finish adds a level of its own, so a case always lists one level more than it has
        // passes.
        levels_.push_back(getLevel());
    }

private:
    std::vector<float>& levels_;
};

TEST_F(Triggers, FadeLevelsStayInRangeAtZeroDurationAndOnALateLastFrame)
{
    struct FadeCase {
        bool toBlack;
        std::uint32_t duration;
        std::vector<std::uint32_t> passes;
        std::vector<float> levels;  // each update's, then the finish's
    };
    // Each fade starts at 100. At 500 the first one has done 400 of 1000 ms and stands at 0.6. At
    // 1800 the plain sum would give 1 - 1.7 = -0.7, which must be held at 0. A duration of 0 gives
    // the end level at the first update.
    const FadeCase cases[] = {
        {true, 1000, {100, 500, 1800}, {1.0f, 0.6f, 0.0f, 0.0f}},
        {false, 1000, {100, 1800}, {0.0f, 1.0f, 1.0f}},
        {true, 0, {100}, {0.0f, 0.0f}},
        {false, 0, {100}, {1.0f, 1.0f}},
    };
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(std::string(c.toBlack ? "to black " : "from black ") + std::to_string(c.duration) + " ms");
        std::vector<float> levels;
        plat::test::setTime(100);
        triggers()->addTrigger(new FadeProbe(c.toBlack, c.duration, levels));
        for (std::uint32_t now : c.passes) triggers()->update(now);
        // Stops the test on a wrong count, because the loop below indexes both lists with the same
        // i. The other probes do the same.
        ASSERT_EQ(levels.size(), c.levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) EXPECT_NEAR(levels[i], c.levels[i], 1e-6) << "sample " << i;
    }
}

TEST_F(Triggers, ADelayedEventIsCastOnceAtItsEndAndAlwaysFreed)
{
    int deletions = 0;
    Witness witness(16);
    witness.init();
    auto* delayed = new DelayedEventTrigger(new CountedEvent(16, deletions), 300);
    EXPECT_EQ(delayed->getType(), 3);
    triggers()->addTrigger(delayed);
    triggers()->update(299);
    EXPECT_TRUE(witness.heard.empty());
    // The cast happens in the finish, at exactly 300. One deletion afterwards means that the event
    // is freed once, and not a second time along with its trigger.
    triggers()->update(300);
    ASSERT_EQ(witness.heard.size(), 1u);
    EXPECT_EQ(witness.heard[0].sender, static_cast<EventSender*>(delayed));
    EXPECT_EQ(witness.heard[0].code, 16);
    EXPECT_EQ(deletions, 1);

    // Removed before its end: never cast, still freed.
    triggers()->addTrigger(delayed = new DelayedEventTrigger(new CountedEvent(16, deletions), 300));
    triggers()->update(100);
    triggers()->removeTrigger(delayed);
    EXPECT_EQ(deletions, 2);
    // Still waiting when the engine shuts down: freed with the manager.
    triggers()->addTrigger(new DelayedEventTrigger(new CountedEvent(16, deletions), 300));
    // Ends the engine inside the test, so that the deletion of the waiting trigger and its event
    // can be counted. The witness still has just the first event, so shutting down casts nothing.
    // The log is read afterwards because the line looked for is written during the shutdown.
    Singleton<Engine>::destroy();
    EXPECT_EQ(deletions, 3);
    EXPECT_EQ(witness.heard.size(), 1u);
    const auto entries = testkit::logEntries(logText());
    EXPECT_NE(std::find(entries.begin(), entries.end(), "3:Deleting TriggerManager"), entries.end());
}

TEST_F(Triggers, AnAlarmWakesItsListenerWithAPlainEvent)
{
    Witness sleeper;  // not listening anywhere: the alarm calls it directly
    auto* alarm = new AlarmTrigger(&sleeper, 2000);
    EXPECT_EQ(alarm->getType(), 4);
    triggers()->addTrigger(alarm);
    triggers()->update(1999);
    EXPECT_TRUE(sleeper.heard.empty());
    triggers()->update(2000);
    ASSERT_EQ(sleeper.heard.size(), 1u);
    // The alarm passes itself as the sender, converted to the same base type that the witness
    // stores.
    EXPECT_EQ(sleeper.heard[0].sender, static_cast<EventSender*>(alarm));
    EXPECT_EQ(sleeper.heard[0].type, Event::PLAIN);
    EXPECT_EQ(sleeper.heard[0].code, 0x7FFFFFFF);
}

TEST_F(Triggers, AVariableToggleSetsItsVariableAtItsEndAndRefusesAMismatchedValue)
{
    // The checks spell out the variable names, which the loop builds as "t" plus the type. Type 9
    // shows that an unknown type is accepted with any value and leaves its variable unset, with
    // type 0. Refused rows need no check, as the loop moves on before calling it.
    struct ToggleCase {
        int type;
        std::function<void(Variable&)> fill;
        std::string error;                            // empty: accepted
        std::function<bool(VariableManager*)> check;  // after the end
    };
    // clang-format off
    const ToggleCase cases[] = {
        {1, [](Variable& v) { v.seti(7); }, "", [](VariableManager* m) { return m->geti("t1") == 7; }},
        {2, [](Variable& v) { v.setf(0.5f); }, "", [](VariableManager* m) { return m->getf("t2") == 0.5f; }},
        {3, [](Variable& v) { v.sets("on"); }, "", [](VariableManager* m) { return m->gets("t3") == "on"; }},
        {4, [](Variable& v) { v.setb(true); }, "", [](VariableManager* m) { return m->getb("t4"); }},
        {5, [](Variable& v) { v.setv({1, 2}); }, "", [](VariableManager* m) { return m->getv("t5") == Vector2(1, 2); }},
        {9, [](Variable& v) { v.seti(7); }, "", [](VariableManager* m) { return m->getVariable("t9").getType() == 0; }},
        {1, [](Variable& v) { v.setf(1.0f); }, "VariableToggleTrigger: the value for variable t1 is not of type INT.",
         nullptr},
        {4, [](Variable&) {}, "VariableToggleTrigger: the value for variable t4 is not of type BOOL.", nullptr},
        {5, [](Variable& v) { v.sets("x"); }, "VariableToggleTrigger: the value for variable t5 is not of type VECTOR2.",
         nullptr},
    };
    // clang-format on
    for (const ToggleCase& c : cases) {
        const std::string name = "t" + std::to_string(c.type);
        SCOPED_TRACE(name + (c.error.empty() ? "" : " mismatched"));
        Variable value;
        c.fill(value);
        if (!c.error.empty()) {
            // The constructor itself throws, so a mismatched toggle never gets as far as the
            // manager.
            EXPECT_EQ(testkit::messageOf([&] { VariableToggleTrigger refused(c.type, name, value, 10); }), c.error);
            continue;
        }
        // Puts the start at 0, so that the delay of 10 ends exactly at the pass below.
        plat::test::setTime(0);
        auto* toggle = new VariableToggleTrigger(c.type, name, value, 10);
        EXPECT_EQ(toggle->getType(), 8);
        triggers()->addTrigger(toggle);
        triggers()->update(10);
        EXPECT_TRUE(c.check(variables()));
    }
}

// Has no tie to the engine's classes and only counts its destructor calls, which shows that the
// trigger takes ownership of an arbitrary object.
struct Doomed {
    explicit Doomed(int& deletions) : deletions_(deletions) {}
    ~Doomed() { ++deletions_; }
    int& deletions_;
};

TEST_F(Triggers, ADeleteObjectTriggerDeletesAtItsEndOrWhenKilled)
{
    int deletions = 0;
    auto* timed = new DeleteObjectTrigger(new Doomed(deletions), 0, 500);
    EXPECT_EQ(timed->getType(), 10);
    triggers()->addTrigger(timed);
    triggers()->update(499);
    EXPECT_EQ(deletions, 0);
    triggers()->update(500);
    EXPECT_EQ(deletions, 1);

    // The end is far off, so a deletion at 601 can only come from the event. The pass at 600 is
    // needed before the cast, because the trigger must have started to hear it.
    triggers()->addTrigger(new DeleteObjectTrigger(new Doomed(deletions), 8, 100000));
    triggers()->update(600);
    engine()->cast(nullptr, new GameEvent(8));
    triggers()->update(601);
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

TEST_F(Triggers, PausingTheGameClockHoldsEveryTrigger)
{
    Timer game;
    game.init();
    // Has to come before the toggle is created, so that its 3000 ms count on the pausable clock.
    engine()->setGameTimer(&game);
    auto* toggle = new VariableToggleTrigger(
        Variable::BOOL, "done",
        [] {
            Variable v;
            v.setb(true);
            return v;
        }(),
        3000);
    triggers()->addTrigger(toggle);
    // The variable has no BOOL type until the toggle sets it, so asking for the type tells whether
    // the trigger has fired.
    const auto done = [this] { return variables()->getVariable("done").getType() == Variable::BOOL; };
    frameAt(1000);
    // 1000 ms of the game have passed here, and the frames at 2000 and 3000 add none. The other
    // 2000 ms run from the resume at 3000, so the toggle is due at 5000 and not yet at 4999.
    game.pause();
    frameAt(2000);
    frameAt(3000);
    EXPECT_FALSE(done());
    game.resume();
    frameAt(4999);
    EXPECT_FALSE(done());
    frameAt(5000);
    EXPECT_TRUE(done());
    // The engine holds a pointer to the local timer, which ends with this test, so it has to be
    // taken away first.
    engine()->setGameTimer(nullptr);
}

TEST_F(Triggers, TheEngineRunsTriggersEveryFrameOnTheGameClock)
{
    std::vector<std::string> journal;
    frameAt(100);
    // Added after the frame at 100, so although its start has already come, it first runs at 116.
    // The end is inclusive: the frame at 150 still updates it and then finishes it.
    triggers()->addTrigger(new Killable(0, 100, 150, journal));
    frameAt(116);
    frameAt(133);
    frameAt(150);
    EXPECT_EQ(journal, (std::vector<std::string>{"start@116", "update@116", "update@133", "update@150", "finish@150"}));
}

// Notes where the overlay stands after each update.
class MoverProbe : public OverlayMoverTrigger {
public:
    MoverProbe(Overlay* o, std::uint32_t d, Vector2 from, Vector2 to, std::vector<Vector2>& seen)
        : OverlayMoverTrigger(o, d, from, to), overlay_(o), seen_(seen)
    {
    }
    void update(std::uint32_t now) override
    {
        OverlayMoverTrigger::update(now);
        seen_.push_back(overlay_->getPosition());
    }

private:
    Overlay* overlay_;
    std::vector<Vector2>& seen_;
};

TEST_F(Triggers, AMoverSlidesAnOverlayAndEndsExactlyAtItsEndPoint)
{
    struct MoveCase {
        std::uint32_t duration;
        std::vector<std::uint32_t> passes;
        std::vector<Vector2> seen;  // after each update
    };
    const Vector2 from(10, 20), to(110, 70);
    // The position is from + (to - from) * share. A quarter of the way, at 250 of 1000 ms, that is
    // 10 + 100 * 0.25 = 35 and 20 + 50 * 0.25 = 32.5. A zero duration goes straight to the end
    // point.
    const MoveCase cases[] = {
        {1000, {0, 250, 500, 1000}, {{10, 20}, {35, 32.5f}, {60, 45}, {110, 70}}},
        {1000, {0, 1700}, {{10, 20}, {110, 70}}},  // a late last frame stays on the end point
        {0, {0}, {{110, 70}}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.duration) + " ms, " + std::to_string(c.passes.size()) + " passes");
        // Owned by the test and not by the mover, so its position and size can still be read once
        // the trigger is gone.
        Overlay box(0, Rect(0, 0, 30, 40));
        std::vector<Vector2> seen;
        plat::test::setTime(0);
        auto* mover = new MoverProbe(&box, c.duration, from, to, seen);
        EXPECT_EQ(mover->getType(), 6);
        triggers()->addTrigger(mover);
        for (std::uint32_t now : c.passes) triggers()->update(now);
        ASSERT_EQ(seen.size(), c.seen.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_FLOAT_EQ(seen[i].x, c.seen[i].x) << "update " << i;
            EXPECT_FLOAT_EQ(seen[i].y, c.seen[i].y) << "update " << i;
        }
        EXPECT_EQ(box.getPosition(), to);
        EXPECT_EQ(box.getRect().getSize(), Vector2(30, 40));  // moved, not resized
        EXPECT_EQ(triggers()->getTriggerCount(), 0u);
    }
    EXPECT_EQ(testkit::messageOf([&] { OverlayMoverTrigger refused(nullptr, 100, from, to); }),
              "OverlayMoverTrigger: NULL overlay.");
}

TEST_F(Triggers, ATransformerTurnsAndZoomsASpriteAndEndsOnItsEndValues)
{
    Sprite sprite("", 0, Vector2(0, 0));  // no picture needed to turn it
    sprite.init();
    plat::test::setTime(0);
    // The arguments after the duration are the start and end angle, then the start and end zoom.
    // At 250 ms a quarter is done: 90 * 0.25 = 22.5 degrees and 1 + 2 * 0.25 = 1.5 zoom.
    auto* turn = new SpriteTransformerTrigger(&sprite, 1000, 0, 90, 1, 3);
    EXPECT_EQ(turn->getType(), 7);
    triggers()->addTrigger(turn);
    triggers()->update(0);
    EXPECT_FLOAT_EQ(sprite.getAngle(), 0);
    triggers()->update(250);
    EXPECT_FLOAT_EQ(sprite.getAngle(), 22.5f);
    EXPECT_FLOAT_EQ(sprite.getZoom(), 1.5f);
    triggers()->update(1900);  // a late last frame lands on the end values
    EXPECT_FLOAT_EQ(sprite.getAngle(), 90);
    EXPECT_FLOAT_EQ(sprite.getZoom(), 3);
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
    EXPECT_EQ(testkit::messageOf([] { SpriteTransformerTrigger refused(nullptr, 100, 0, 1, 1, 1); }),
              "SpriteTransformerTrigger: NULL sprite.");
}

TEST_F(Triggers, AVisibilityTriggerShowsOrHidesItsOverlayAtItsEnd)
{
    Overlay shown(0, Rect()), hidden(0, Rect());
    hidden.hide();
    // True hides the overlay and false shows it. Nothing changes before the end: shown is still
    // visible at 99, and hidden stays hidden through the pass at 100.
    auto* hide = new OverlayVisibilityTrigger(&shown, 100, true);
    EXPECT_EQ(hide->getType(), 5);
    triggers()->addTrigger(hide);
    triggers()->addTrigger(new OverlayVisibilityTrigger(&hidden, 200, false));
    // A null overlay is accepted here, while the mover and the transformer throw on one. The
    // trigger runs to its end at 200 and is removed like the others, which the final count
    // confirms.
    triggers()->addTrigger(new OverlayVisibilityTrigger(nullptr, 200, true));
    triggers()->update(99);
    EXPECT_TRUE(shown.isVisible());
    triggers()->update(100);
    EXPECT_FALSE(shown.isVisible());
    EXPECT_FALSE(hidden.isVisible());
    triggers()->update(200);
    EXPECT_TRUE(hidden.isVisible());
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
}

// A sound that counts its plays.
class CountingSound : public Sound {
public:
    // Stands in for a real sound: nothing is loaded or heard, and only calls to play leave a
    // trace.
    CountingSound() : Sound("counting.ogg", STREAM) {}
    void* getData() override { return nullptr; }
    void play() override { ++plays; }
    void stop() override {}
    bool isPlaying() override { return plays > 0; }
    void setVolume(int) override {}
    void setFrequency(int) override {}
    int plays = 0;
};

TEST_F(Triggers, ALoadStreamPlaysItsSoundAtItsEndOnTheEngineClock)
{
    CountingSound sound;
    frameAt(1000);
    Timer game;  // a mode's clock, started now
    game.init();
    engine()->setGameTimer(&game);
    auto* stream = new LoadStream(&sound, 500);
    // Never added to the manager. It is built only to compare start times: under the same two
    // clocks the fade starts at 0 and the stream at 1000.
    Fade fade(true, 500, false);
    EXPECT_EQ(stream->getType(), 1);
    EXPECT_EQ(stream->startTime(), 1000u);  // engine clock
    EXPECT_EQ(fade.startTime(), 0u);        // game clock
    triggers()->addTrigger(stream);
    // A stream without a sound is allowed too. With no delay it is due at 1000, so the pass at
    // 1499 already runs it to its end.
    triggers()->addTrigger(new LoadStream(nullptr, 0));
    triggers()->update(1499);
    EXPECT_EQ(sound.plays, 0);
    // 1000 on the engine clock plus the delay of 500. The pass is given engine time by hand, which
    // is what the stream's start was measured in.
    triggers()->update(1500);
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(triggers()->getTriggerCount(), 0u);
    engine()->setGameTimer(nullptr);
}

}  // namespace
