#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventManager.h"
#include "support/EngineFixture.h"

namespace {

using namespace vorl;

std::vector<std::string> heard;

// A first-stage key listener that records what it hears and may act.
class Recorder : public _KeyListener {
public:
    Recorder(std::string name, int mask) : _KeyListener(mask), name_(std::move(name)) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        heard.push_back(name_ + ":" + std::to_string(e->getCode()));
        if (action) action();
        return true;
    }
    std::function<void()> action;

private:
    std::string name_;
};

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        heard.clear();
        Singleton<EventManager>::create();
        Singleton<EventManager>::instance()->init();
    }
    void TearDown() override { Singleton<EventManager>::destroy(); }
    void key(int code) { Singleton<EventManager>::instance()->cast(nullptr, new KeyEvent(code, 4)); }
};

TEST_F(DispatchTest, MasksChooseTheListeners)
{
    Recorder pressOnly("p", 2), both("b", 3), none("n", 0);
    pressOnly.init();
    both.init();
    none.init();  // mask 0: not registered
    EXPECT_EQ(none.getRegistrationBits(), 0u);
    EXPECT_EQ(both.getRegistrationBits(), EventListener::KEY_BIT);
    key(2);
    key(1);
    key(4);  // shares no bit with anyone: reaches nobody, still deleted
    EXPECT_EQ(heard, (std::vector<std::string>{"p:2", "b:2", "b:1"}));
}

TEST_F(DispatchTest, RemovalAndAdditionDuringAWalk)
{
    Recorder first("first", 2), second("second", 2), late("late", 2);
    first.init();
    second.init();
    bool done = false;
    first.action = [&] {
        if (done) return;
        done = true;
        second.unlisten();  // further down: must not hear this event
        late.init();        // appended: hears this very event
    };
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:2", "late:2"}));
    heard.clear();
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:2", "late:2"}));
    EXPECT_EQ(Singleton<EventManager>::instance()->keyList().size(), 2u);  // the zeroed entry is gone
}

TEST_F(DispatchTest, NestedCastsOnOneListKeepTheOuterWalkIntact)
{
    Recorder outer("outer", 2), remover("remover", 3), tail("tail", 3);
    outer.init();
    remover.init();
    tail.init();
    bool nested = false;
    outer.action = [&] {
        if (nested) return;
        nested = true;
        remover.action = [&] { remover.unlisten(); };
        key(1);  // inner walk: the remover leaves, nothing is erased under the outer walk
    };
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:2", "remover:1", "tail:1", "tail:2"}));
}

TEST_F(DispatchTest, RegistrationRules)
{
    Recorder r("r", 2);
    r.init();
    r.listen(1);  // the bit is set: the old mask stays
    EXPECT_EQ(r.getMask(), 2);
    key(1);
    EXPECT_TRUE(heard.empty());
    // Two adds of one listener: it hears twice; remove zeroes the first only.
    EventManager* m = Singleton<EventManager>::instance();
    m->addKeyListener(&r, 2);
    key(2);
    EXPECT_EQ(heard.size(), 2u);
    m->removeKeyListener(&r, 2);
    heard.clear();
    key(2);
    EXPECT_EQ(heard.size(), 1u);
    m->removeKeyListener(&r, 99);  // no such entry: nothing happens
    heard.clear();
    key(2);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(DispatchTest, ADestroyedListenerLeavesNoEntryBehind)
{
    {
        Recorder gone("gone", 2);
        gone.init();
    }
    Recorder stays("stays", 2);
    stays.init();
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"stays:2"}));
}

// Second-stage kinds register with the Engine.
class Heard : public GameListener {
public:
    explicit Heard(int mask) : GameListener(mask) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        codes.push_back(e->getCode());
        return true;
    }
    std::vector<int> codes;
};

class SecondStage : public testkit::EngineTest {};

TEST_F(SecondStage, GameListListenerLeavesAtTheNextDispatch)
{
    Heard a(8), b(8 | 16);
    a.init();
    b.init();
    engine()->cast(nullptr, new GameEvent(16));
    EXPECT_TRUE(a.codes.empty());
    EXPECT_EQ(b.codes, std::vector<int>{16});
    engine()->removeGameListener(&a, 1);  // another mask: still registered
    engine()->cast(nullptr, new GameEvent(8));
    EXPECT_EQ(a.codes, std::vector<int>{8});
    a.unlisten();
    EXPECT_EQ(engine()->gameList().size(), 2u);  // zeroed, not erased yet
    engine()->cast(nullptr, new GameEvent(8));
    EXPECT_EQ(a.codes, std::vector<int>{8});
    EXPECT_EQ(engine()->gameList().size(), 1u);
}

TEST_F(SecondStage, GuiAndPlainEventsReachNobody)
{
    Heard a(0x7fffffff);
    a.init();
    GuiEvent gui(1);
    Event plain(1);
    EXPECT_TRUE(engine()->handleEvent(nullptr, &gui));
    EXPECT_TRUE(engine()->handleEvent(nullptr, &plain));
    EXPECT_TRUE(a.codes.empty());
}

class Pad : public JoypadListener {
public:
    explicit Pad(int mask) : JoypadListener(mask) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        inputs.push_back(static_cast<JoypadEvent*>(e)->getInput());
        return true;
    }
    std::vector<int> inputs;
};

TEST_F(SecondStage, JoypadEventsReachMatchingJoypadListenersOnly)
{
    Pad presses(2), releases(1);
    Heard game(0x7fffffff);
    presses.init();
    releases.init();
    game.init();
    engine()->cast(nullptr, new JoypadEvent(2, 0, 33));
    EXPECT_EQ(presses.inputs, std::vector<int>{33});
    EXPECT_TRUE(releases.inputs.empty());
    EXPECT_TRUE(game.codes.empty());
}

TEST_F(SecondStage, BindListenerAlwaysRegistersWithTheFullMask)
{
    class Binder : public BindListener {
    public:
        bool handleEvent(EventSender*, Event* e) override
        {
            names.push_back(static_cast<BindEvent*>(e)->getName());
            return true;
        }
        std::vector<std::string> names;
    } binder;
    binder.init();
    EXPECT_EQ(binder.getMask(), 0xfffffff);
    engine()->cast(nullptr, new BindEvent("fire"));
    EXPECT_EQ(binder.names, std::vector<std::string>{"fire"});
}

}  // namespace
