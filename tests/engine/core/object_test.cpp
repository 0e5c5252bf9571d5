/*
 * Checks the life cycle rules of Object and Singleton and the tick arithmetic of Timer. The first
 * two groups drive a valid order of calls and compare the message thrown for each misuse. The
 * timer cases run on a headless platform whose clock moves only when a test advances it, so
 * elapsed values can be compared exactly.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Exception.h"
#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/core/Timer.h"
#include "support/TestSupport.h"

namespace {

using vorl::testkit::messageOf;

TEST(Object, LifeCycleMisuseThrowsItsMessages)
{
    vorl::Object o;
    EXPECT_EQ(messageOf([&] { o.checkInit(); }), "Trying to use a Object without being initialised.");
    o.init();
    EXPECT_NO_THROW(o.checkInit());
    EXPECT_EQ(messageOf([&] { o.init(); }), "Object being initialised twice.");
    o.release();
    // A second release in a row must be harmless.
    o.release();
    EXPECT_FALSE(o.isInitialised());
    EXPECT_NO_THROW(o.init());  // released objects can start again
}

struct Counted {
    Counted() { ++made; }
    virtual ~Counted() { ++deleted; }
    static inline int made = 0;
    static inline int deleted = 0;
};

TEST(Singleton, AbsentBeforeCreateAndAfterDestroy)
{
    using S = vorl::Singleton<Counted>;
    EXPECT_EQ(messageOf([] { S::instance(); }), "Singleton can't be used after being deleted.");
    EXPECT_FALSE(S::isCreated());
    S::create();
    Counted* first = S::instance();
    // Creating again keeps the existing instance: same pointer, and the constructor count stays at
    // 1.
    S::create();
    EXPECT_EQ(S::instance(), first);
    EXPECT_EQ(Counted::made, 1);
    S::destroy();
    EXPECT_EQ(Counted::deleted, 1);
    EXPECT_FALSE(S::isCreated());
    EXPECT_EQ(messageOf([] { S::instance(); }), "Singleton can't be used after being deleted.");
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { vorl::testkit::startHeadless(dir.path(), 0xFFFFFF00u); }
    vorl::testkit::TempDir dir;
};

TEST_F(TimerTest, ElapsedTimeCrossesTheCounterWrap)
{
    vorl::Timer t;
    t.init();
    plat::test::advance(0x180);  // the counter wraps past 2^32 here
    // 0xFFFFFF00 + 0x180 leaves 0x80 in 32 bits; unsigned subtraction of the start still gives
    // 0x180.
    EXPECT_EQ(vorl::Timer::getTicks(), 0x80u);
    EXPECT_EQ(t.update(), 0x180u);
    EXPECT_EQ(t.getDelta(), 0x180u);
}

TEST_F(TimerTest, PausedSpanDoesNotCount)
{
    vorl::Timer t;
    t.init();
    plat::test::advance(100);
    t.pause();
    plat::test::advance(300);
    EXPECT_EQ(t.update(), 100u);
    EXPECT_EQ(t.getDelta(), 100u);
    EXPECT_EQ(t.update(), 100u);
    EXPECT_EQ(t.getDelta(), 0u);  // a paused clock stands still
    t.resume();
    plat::test::advance(50);
    // 450 ticks have passed since init, less the 300 spent paused.
    EXPECT_EQ(t.getTime(), 150u);
    EXPECT_EQ(t.getDelta(), 0u);  // getTime leaves delta alone
    // Delta is measured from the previous update, which returned 100, hence 50.
    EXPECT_EQ(t.update(), 150u);
    EXPECT_EQ(t.getDelta(), 50u);
}

TEST_F(TimerTest, ResumeOnANeverStartedTimerStartsItFromZero)
{
    vorl::Timer t;
    plat::test::advance(1000);
    // Without init, the 1000 ticks already on the clock must not count.
    t.resume();
    EXPECT_TRUE(t.isRunning());
    EXPECT_EQ(t.getTime(), 0u);
    plat::test::advance(20);
    EXPECT_EQ(t.getTime(), 20u);
}

}  // namespace
