// The input lock: the player's input kept from the screens and the game
// while a level ends, with the cursor still moving and bindings still firing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventManager.h"
#include "engine/input/InputManager.h"
#include "support/CodeRecorder.h"
#include "support/EngineFixture.h"
#include "support/EventJournal.h"

namespace {

using namespace vorl;
using Strings = std::vector<std::string>;

constexpr int kA = 25;

// Stands in for the GUI cursor: a mouse listener whose mask (0) matches
// nothing, so only the lock's direct hand-over reaches it.
using Cursor = testkit::CodeRecorder<_MouseListener>;

int gone = 0;
class CountedKey : public KeyEvent {
public:
    CountedKey() : KeyEvent(2, kA) {}
    ~CountedKey() override { ++gone; }
};
class CountedMouse : public MouseEvent {
public:
    CountedMouse() : MouseEvent(2, {1, 1}, true, false, {0, 0}) {}
    ~CountedMouse() override { ++gone; }
};
class CountedGame : public GameEvent {
public:
    CountedGame() : GameEvent(1) {}
    ~CountedGame() override { ++gone; }
};

class InputLock : public testkit::EngineTest {
protected:
    void SetUp() override
    {
        testkit::EngineTest::SetUp();
        plat::test::setPacing(plat::test::Pacing::Manual);
        journal = std::make_unique<testkit::EventJournal>();
        first()->setLockedMouseListener(&cursor);
    }
    void TearDown() override
    {
        first()->setLockedMouseListener(nullptr);
        journal.reset();
        testkit::EngineTest::TearDown();
    }
    InputManager* input() { return Singleton<InputManager>::instance(); }
    EventManager* first() { return Singleton<EventManager>::instance(); }
    Strings step(std::uint32_t ms)
    {
        plat::test::advance(ms);
        frame();
        return journal->take();
    }

    Cursor cursor;
    std::unique_ptr<testkit::EventJournal> journal;
};

TEST_F(InputLock, MouseToTheCursorAloneKeysToNobodyBindingsStillFire)
{
    input()->bind("keyb0.a.down", "a-down", "");
    input()->bind("keyb0.a.press", "a-press", "");
    input()->inputLock() = true;
    plat::test::setKey(kA, true);
    plat::test::setMouseButton(true, true);
    plat::test::setMouse(10, 20);
    EXPECT_EQ(step(10), Strings{"bind:a-down"});
    EXPECT_EQ(cursor.codes, (std::vector<int>{2, 16}));

    // The key went down under the lock; its quick release after it is a press.
    input()->inputLock() = false;
    plat::test::setKey(kA, false);
    EXPECT_EQ(step(100), (Strings{"bind:a-press", "key:a:1"}));
    EXPECT_EQ(cursor.codes.size(), 2u);
}

TEST_F(InputLock, EveryEventIsDeletedDeliveredOrNot)
{
    input()->inputLock() = true;
    gone = 0;
    first()->cast(nullptr, new CountedMouse());
    first()->cast(nullptr, new CountedKey());
    first()->cast(nullptr, new CountedGame());
    first()->setLockedMouseListener(nullptr);  // no cursor: dropped
    first()->cast(nullptr, new CountedMouse());
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(cursor.codes, std::vector<int>{2});
    EXPECT_TRUE(journal->entries.empty());

    input()->inputLock() = false;
    first()->cast(nullptr, new CountedGame());  // no list for game events here
    first()->cast(nullptr, new CountedKey());
    EXPECT_EQ(gone, 6);
    EXPECT_EQ(journal->entries, Strings{"key:a:2"});
}

TEST_F(InputLock, WindowActivationPassesTheLock)
{
    testkit::CodeRecorder<AppListener> watcher(0x0FFFFFFF);
    watcher.init();
    input()->inputLock() = true;
    // No render: the flip would wait for the window to come back.
    plat::test::postActivation(false);
    engine()->update(engine()->getTime());
    EXPECT_FALSE(engine()->getTimer().isRunning());
    plat::test::postActivation(true);
    engine()->update(engine()->getTime());
    // A deactivation while locked and the activation after it: the clocks run
    // again, so the end of the level can still clear the lock.
    EXPECT_TRUE(engine()->getTimer().isRunning());
    EXPECT_EQ(watcher.codes, (std::vector<int>{4, 2}));
}

}  // namespace
