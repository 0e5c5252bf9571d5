#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventManager.h"
#include "support/CodeRecorder.h"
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

TEST_F(DispatchTest, AHandlerDeletingALaterListenerOrRemovingItself)
{
    auto* doomed = new Recorder("doomed", 2);
    Recorder killer("killer", 2), self("self", 2);
    killer.init();
    self.init();
    doomed->init();  // after self: the walk reaches it last
    killer.action = [&] {
        if (doomed == nullptr) return;
        delete doomed;  // its destructor leaves the list; the walk must not call it
        doomed = nullptr;
    };
    self.action = [&] { self.unlisten(); };
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:2", "self:2"}));
    // The walk erased the deleted listener's entry as it passed; the one that
    // left from its own handler waits for the next walk.
    EXPECT_EQ(Singleton<EventManager>::instance()->keyList().size(), 2u);
    heard.clear();
    key(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"killer:2"}));
    EXPECT_EQ(Singleton<EventManager>::instance()->keyList().size(), 1u);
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
using Heard = testkit::CodeRecorder<GameListener>;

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

// A listener of any kind that notes its name.
template <class Kind>
class Noting : public Kind {
public:
    template <class... Mask>
    Noting(std::vector<std::string>& out, const char* name, Mask... mask) : Kind(mask...), out_(out), name_(name)
    {
    }
    bool handleEvent(EventSender*, Event*) override
    {
        out_.push_back(name_);
        return true;
    }

private:
    std::vector<std::string>& out_;
    const char* name_;
};

// One recorder of every kind, each asking for every code: an event reaches
// exactly the kinds of the list it is cast on.
TEST_F(SecondStage, EachEventReachesTheListsOfItsTypeOnly)
{
    std::vector<std::string> got;
    constexpr int kAll = 0x7fffffff;
    Noting<_KeyListener> k1(got, "key1", kAll);
    Noting<_MouseListener> m1(got, "mouse1", kAll);
    Noting<_AppListener> a1(got, "app1", kAll);
    Noting<KeyListener> k2(got, "key2", kAll);
    Noting<MouseListener> m2(got, "mouse2", kAll);
    Noting<AppListener> a2(got, "app2", kAll);
    Noting<GameListener> g(got, "game", kAll);
    Noting<JoypadListener> j(got, "joypad", kAll);
    Noting<BindListener> b(got, "bind");
    for (EventListener* l : std::initializer_list<EventListener*>{&k1, &m1, &a1, &k2, &m2, &a2, &g, &j, &b}) l->init();

    struct Row {
        bool onEngine;
        Event* event;
        std::vector<std::string> expected;
    };
    const Vector2 at(1, 1);
    // Application code 8 is neither quit nor an activation: no side effects.
    // On the first stage it reaches the Engine's own listener part too (first
    // in that list, registered at the Engine's init), which hands it on to
    // the Engine's application list.
    // A key or mouse event on the first stage reaches the GUI manager first
    // (registered at the Engine's init); no screen handles it, so it goes on
    // to the Engine's own list before the first stage's next listener.
    std::vector<Row> rows;
    rows.push_back({false, new KeyEvent(2, 4), {"key2", "key1"}});
    rows.push_back({false, new MouseEvent(16, at, false, false, at), {"mouse2", "mouse1"}});
    rows.push_back({false, new AppEvent(8), {"app2", "app1"}});
    rows.push_back({false, new GameEvent(1), {}});
    rows.push_back({false, new JoypadEvent(2, 0, 1), {}});
    rows.push_back({false, new BindEvent("x"), {}});
    rows.push_back({true, new KeyEvent(2, 4), {"key2"}});
    rows.push_back({true, new MouseEvent(16, at, false, false, at), {"mouse2"}});
    rows.push_back({true, new AppEvent(8), {"app2"}});
    rows.push_back({true, new GameEvent(1), {"game"}});
    rows.push_back({true, new JoypadEvent(2, 0, 1), {"joypad"}});
    rows.push_back({true, new BindEvent("x"), {"bind"}});
    for (Row& row : rows) {
        got.clear();
        const int type = row.event->getType();
        if (row.onEngine) engine()->cast(nullptr, row.event);
        else Singleton<EventManager>::instance()->cast(nullptr, row.event);
        EXPECT_EQ(got, row.expected) << "type " << type << (row.onEngine ? " on the Engine" : " on the first stage");
    }
}

// The game casts on the Engine's game list from inside its handlers (a level
// handling one event casts two more): the inner walk must not disturb the
// outer one.
TEST_F(SecondStage, NestedCastsOnTheGameList)
{
    std::vector<std::string> order;
    class Player : public GameListener {
    public:
        Player(std::string n, int mask, std::vector<std::string>& o) : GameListener(mask), name(std::move(n)), out(o) {}
        bool handleEvent(EventSender*, Event* e) override
        {
            out.push_back(name + ":" + std::to_string(e->getCode()));
            if (action) action(e->getCode());
            return true;
        }
        std::string name;
        std::vector<std::string>& out;
        std::function<void(int)> action;
    };
    Player level("level", 16, order), leaver("leaver", 8 | 16, order), tail("tail", 8 | 16, order);
    level.init();
    leaver.init();
    tail.init();
    Player late("late", 8, order);
    level.action = [&](int) {
        engine()->cast(nullptr, new GameEvent(8));
        late.init();  // appended during the outer walk, after the inner one
        engine()->cast(nullptr, new GameEvent(2048));
    };
    leaver.action = [&](int) { leaver.unlisten(); };
    engine()->cast(nullptr, new GameEvent(16));
    EXPECT_EQ(order, (std::vector<std::string>{"level:16", "leaver:8", "tail:8", "tail:16"}));
    EXPECT_EQ(engine()->gameList().size(), 3u);  // the outer walk erased the zeroed entry as it passed
    order.clear();
    level.action = nullptr;
    engine()->cast(nullptr, new GameEvent(8));
    EXPECT_EQ(order, (std::vector<std::string>{"tail:8", "late:8"}));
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
