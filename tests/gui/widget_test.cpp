// The widget model: placement and depth, the factory, dispatch by mask,
// show, hide and the modal holder, and GUI events cast to listeners.
#include <gtest/gtest.h>

#include <climits>

#include <tinyxml.h>

#include <functional>
#include <memory>

#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/WidgetFactory.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// Writes down the codes it is given and answers true for left presses.
class Probe : public InteractiveWidget {
public:
    Probe(const std::string& name, const TiXmlElement* element, Widget* parent)
        : InteractiveWidget(name, element, parent)
    {
    }
    // The answer depends on the code alone, so a key event with code 2 counts as handled just like
    // a left press. Tests use the true to see whether a holder passes on what its widgets answer.
    bool handleEvent(EventSender*, Event* event) override
    {
        // Only key events get "k"; every other type is written as "m". KeyEvent(2, 4) becomes "k2"
        // and a mouse event of code 16 becomes "m16", so one list holds both kinds in order of
        // arrival.
        heard.push_back((event->getType() == Event::KEY ? "k" : "m") + std::to_string(event->getCode()));
        return event->getCode() == 2;
    }
    // Lets a test cast a GUI event from this widget directly, with no mouse or key input to
    // provoke it.
    void fire(int code) { castGuiEvent(code); }
    std::vector<std::string> heard;
};

// Makes the factory build a Probe for this type name. The masks choose which mouse and key codes a
// holder passes to it; 0 lets none of that kind through.
void registerProbe(const char* type, int mouse, int key)
{
    WidgetType kind;
    kind.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* { return new Probe(n, e, p); };
    kind.mouseMask = mouse;
    kind.keyMask = key;
    WidgetFactory::registerType(type, kind);
}

class Widgets : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The types differ only in their masks, which the routing test relies on. 18 is 2 + 16, so
        // "TestKeep" gets those two mouse codes and no others, and "TestBox" is the only one that
        // gets keys.
        registerProbe("TestAll", WidgetFactory::kAll, 0);
        registerProbe("TestPress", 2, 0);
        registerProbe("TestKeep", 18, 0);
        registerProbe("TestBox", 2, WidgetFactory::kAll);
        WidgetType plain;
        plain.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* {
            return new Widget(n, e, p);
        };
        // Both masks stay as WidgetType sets them, since these widgets are here for placement and
        // depth and not for input.
        WidgetFactory::registerType("TestPlain", plain);
        writeFixtureTree();
    }
    // A screen built from the element text, initialised (and so hidden).
    std::unique_ptr<GuiScreen> screen(const std::string& xml)
    {
        // The document dies when this function returns while the screen lives on, so construction
        // and init both have to happen here, while the elements still exist. The text must parse
        // to a root element with a "name".
        TiXmlDocument document;
        document.Parse(xml.c_str());
        auto holder = std::make_unique<GuiScreen>(document.RootElement()->Attribute("name"), document.RootElement());
        holder->init();
        return holder;
    }
    // Gives null when the name is unknown or the widget is no Probe. Callers dereference it
    // unchecked, so they must ask for names they declared with a probe type.
    Probe* probe(WidgetHolder& holder, const std::string& name) { return dynamic_cast<Probe*>(holder.getWidget(name)); }
};

TEST_F(Widgets, PlacementAndDepthFollowTheParent)
{
    loadTree();
    auto s = screen(R"(<overlay name="S" x="10" y="20" zorder="10">
        <widget type="TestPlain" name="a" x="5" y="6" width="7" height="8"/>
        <widget type="TestPlain" name="b" zorder="3"/>
        <widget type="TestPlain" name="c" width="30"/>
        <widget type="TextArea" name="t" x="100" y="50" style="lbl"><text>A $nl$ B</text></widget>
    </overlay>)");
    const Widget* a = s->getWidget("a");
    // With no "zorder" of its own a child lies one above its parent, 10 + 1. Widget "b" shows that
    // a given "zorder" is taken as it is: 3, not 13.
    EXPECT_EQ(a->getZ(), 11);
    EXPECT_EQ(a->getRect().left, 5.0f);
    // getRect is relative to the parent: 6 + 8 = 14. The absolute rectangle adds the screen's
    // position: 10 + 5 = 15 and 20 + 6 = 26.
    EXPECT_EQ(a->getRect().bottom, 14.0f);
    EXPECT_EQ(a->getAbsoluteRect().left, 15.0f);
    EXPECT_EQ(a->getAbsoluteRect().top, 26.0f);
    EXPECT_EQ(a->getAbsoluteRect().getWidth(), 7.0f);
    EXPECT_EQ(s->getWidget("b")->getZ(), 3);
    EXPECT_EQ(s->getWidget("c")->getRect().right, 30.0f);
    EXPECT_EQ(s->getWidget("c")->getRect().bottom, 0.0f);
    auto* t = dynamic_cast<TextArea*>(s->getWidget("t"));
    ASSERT_NE(t, nullptr);
    // The $nl$ mark splits the text into two lines. Each is a child of the text area, hence depth
    // 12 below, one above the area's 11.
    ASSERT_EQ(t->getLines().size(), 2u);
    EXPECT_EQ(t->getZ(), 11);
    EXPECT_EQ(t->getLines()[1]->getZ(), 12);
    // 10 + 100 = 110 across; down, 20 + 50 = 70 and 7 more for the second line.
    EXPECT_EQ(t->getLines()[1]->getAbsolutePosition(), Vector2(110, 77));
    // Children move with their holder.
    s->setPosition(200, 300);
    EXPECT_EQ(a->getAbsolutePosition(), Vector2(205, 306));
    EXPECT_EQ(t->getLines()[1]->getAbsolutePosition(), Vector2(300, 357));
    // Without a parent and "zorder" the layer (0) stays.
    EXPECT_EQ(screen(R"(<overlay name="T"/>)")->getZ(), 0);
}

TEST_F(Widgets, NumbersBeyondTheirFieldsAreHeldAtTheirEnds)
{
    loadTree();
    // Depths within an int, positions and sizes within +-2^22 pixels: past
    // them a child's depth or a drawn coordinate would overflow.
    auto s = screen(R"(<overlay name="S" zorder="2147483647">
        <widget type="TestPlain" name="top"/>
        <widget type="TestPlain" name="low" zorder="-99999999999"/>
        <widget type="TestPlain" name="far" x="99999999999" y="-2147483648" width="99999999999" height="-5"/>
        <widget type="TestPlain" name="near" x="4194303" width="1"/>
    </overlay>)");
    EXPECT_EQ(s->getZ(), INT_MAX);
    // One above the parent would be INT_MAX + 1, so the derived depth is held as well as the one
    // read from the file.
    EXPECT_EQ(s->getWidget("top")->getZ(), INT_MAX);
    EXPECT_EQ(s->getWidget("low")->getZ(), INT_MIN);
    const Rect far = s->getWidget("far")->getRect();
    EXPECT_EQ(far.left, 4194304.0f);
    EXPECT_EQ(far.top, -4194304.0f);
    // Position and size are each held at 2^22 = 4194304 before they are added, so an edge can
    // reach 2^23. The height of -5 is within range and stays, which puts the bottom 5 above the
    // top.
    EXPECT_EQ(far.right, 8388608.0f);
    EXPECT_EQ(far.bottom, -4194309.0f);
    // 4194303 + 1 is still exact, because a float holds every whole number up to 2^24.
    EXPECT_EQ(s->getWidget("near")->getRect().right, 4194304.0f);
}

TEST_F(Widgets, TheFactoryBuildsKnownTypesInOrderAndSkipsOthers)
{
    auto s = screen(R"(<overlay name="S"><widget type="TestAll" name="one"/><widget type="Bogus" name="two"/>
        <note/><widget type="TestPress" name="one"/><widget type="testall" name="three"/></overlay>)");
    // Only the two elements named "one" survive: "Bogus" is not registered, <note> is no widget,
    // and "testall" differs in case. A repeated name is no error, and the lookup by name gives the
    // first.
    ASSERT_EQ(s->getChildren().size(), 2u);
    EXPECT_EQ(s->getChildren()[0]->name(), "one");
    EXPECT_EQ(s->getWidget("one"), s->getChildren()[0]);
    EXPECT_EQ(s->getWidget("two"), nullptr);
    EXPECT_EQ(s->getWidget("three"), nullptr);
    for (Widget* w : s->getChildren()) EXPECT_TRUE(w->isInitialised());
    EXPECT_FALSE(s->isVisible());

    // clang-format off
    const std::pair<const char*, const char*> failures[] = {
        {R"(<overlay name="S"><widget name="x"/></overlay>)", "A widget element of holder S has no \"type\" attribute."},
        {R"(<overlay name="S"><widget type="TestAll"/></overlay>)",
         "A widget element of type TestAll in holder S has no \"name\" attribute."},
    };
    // clang-format on
    for (const auto& f : failures) EXPECT_EQ(messageOf([&] { screen(f.first); }), f.second) << f.first;
}

TEST_F(Widgets, AHolderRoutesByMaskToEveryVisibleWidget)
{
    auto s = screen(R"(<overlay name="S"><widget type="TestAll" name="all"/><widget type="TestPress" name="press"/>
        <widget type="TestKeep" name="keep"/><widget type="TestBox" name="box"/><widget type="TestAll" name="hidden"/>
        <widget type="TestPlain" name="plain"/></overlay>)");
    const Vector2 at(1, 1);
    // Hidden holders route nothing.
    MouseEvent press(2, at, true, false, at);
    EXPECT_FALSE(s->handleEvent(nullptr, &press));
    s->show();
    // Hidden by itself inside a visible holder, this probe has the same mask as "all", so its
    // empty list at the end can only come from its own state.
    s->getWidget("hidden")->hide();
    struct Row {
        Event* event;
        bool handled;
    };
    // clang-format off
    const Row rows[] = {
        {new MouseEvent(1, at, false, false, at), false}, {new MouseEvent(2, at, true, false, at), true},
        {new MouseEvent(4, at, false, false, at), false}, {new MouseEvent(8, at, false, true, at), false},
        {new MouseEvent(16, at, true, false, at), false}, {new KeyEvent(2, 4), true},
        {new KeyEvent(1, 4), false},                      {new GuiEvent(2), false},
    };
    // clang-format on
    for (const Row& r : rows) {
        // The answer is true if a widget took the event, yet routing does not stop there: "all"
        // answers true to code 2 and the three after it still hear it. The GuiEvent has code 2 as
        // well, so a probe reached by it would have answered true.
        EXPECT_EQ(s->handleEvent(nullptr, r.event), r.handled) << r.event->getType() << ":" << r.event->getCode();
        delete r.event;
    }
    // There is one "m2" only: neither the press sent while the holder was hidden nor the GuiEvent
    // left a mark.
    EXPECT_EQ(probe(*s, "all")->heard, (std::vector<std::string>{"m1", "m2", "m4", "m8", "m16"}));
    EXPECT_EQ(probe(*s, "press")->heard, (std::vector<std::string>{"m2"}));
    EXPECT_EQ(probe(*s, "keep")->heard, (std::vector<std::string>{"m2", "m16"}));
    EXPECT_EQ(probe(*s, "box")->heard, (std::vector<std::string>{"m2", "k2", "k1"}));
    EXPECT_TRUE(probe(*s, "hidden")->heard.empty());
}

TEST_F(Widgets, ShowHideAndTheModalHolder)
{
    loadTree();
    auto a = screen(R"(<overlay name="A"><widget type="TestAll" name="w"/></overlay>)");
    auto b = screen(R"(<overlay name="B"/>)");
    GuiRecorder recorder;
    recorder.init();
    recorder.listen(a.get(), 0x7fffffff);
    a->show();
    a->show();
    a->hide();
    a->hide();
    // Code 1 is cast on showing and 2 on hiding, and only on a real change: the repeated calls add
    // nothing.
    EXPECT_EQ(recorder.heard, (std::vector<std::pair<std::string, int>>{{"A", 1}, {"A", 2}}));

    b->showModal();
    EXPECT_EQ(gui()->getModalHolder(), b.get());
    a->show();
    const Vector2 at(1, 1);
    MouseEvent press(2, at, true, false, at);
    // "A" is visible again, but "B" holds the input, so the press stops at the holder and never
    // reaches the probe.
    EXPECT_FALSE(a->handleEvent(nullptr, &press));
    EXPECT_TRUE(probe(*a, "w")->heard.empty());
    // showModal of a visible holder casts nothing and still takes the input.
    recorder.heard.clear();
    a->showModal();
    EXPECT_EQ(gui()->getModalHolder(), a.get());
    EXPECT_TRUE(recorder.heard.empty());
    EXPECT_TRUE(a->handleEvent(nullptr, &press));
    a->hide();
    // Hiding the modal holder leaves none. "B" does not get the role back although it was never
    // hidden, and so "A" takes input below after a plain show.
    EXPECT_EQ(gui()->getModalHolder(), nullptr);
    a->show();
    EXPECT_TRUE(a->handleEvent(nullptr, &press));
}

// A GUI listener whose reaction to an event is a test's function.
class Reacting : public GuiListener {
public:
    // May be left empty; the listener then only counts its calls.
    std::function<void(Event*)> react;
    int calls = 0;
    bool handleEvent(EventSender*, Event* event) override
    {
        ++calls;
        if (react) react(event);
        return true;
    }
};

TEST_F(Widgets, CastsReachTheRegistrationsThatStandWhenTheirTurnComes)
{
    loadTree();
    auto s = screen(
        R"(<overlay name="S"><widget type="TestAll" name="w"/><widget type="Label" name="l" style="lbl"/></overlay>)");
    Probe* w = probe(*s, "w");
    Reacting twice, leaver, adder, late;
    for (Reacting* r : {&twice, &leaver, &adder, &late}) r->init();
    twice.listen(w, 1);
    twice.listen(w, 1);
    // Mask 3 covers codes 1 and 2. The reaction removes this registration while the cast that
    // called it is still running, and those after it must still get their turn.
    leaver.listen(w, 3);
    leaver.react = [&](Event*) { leaver.unlisten(w, 3); };
    adder.listen(w, 1);
    adder.react = [&](Event*) {
        // The guard keeps the second cast from registering "late" again, which would spoil the
        // listener count checked further down.
        if (late.calls == 0 && late.subscriptionCount() == 0) late.listen(w, 1);
    };
    w->fire(1);
    EXPECT_EQ(twice.calls, 2);
    EXPECT_EQ(leaver.calls, 1);
    EXPECT_EQ(late.calls, 1);  // appended during the cast: reached by it
    w->fire(1);
    EXPECT_EQ(leaver.calls, 1);
    // Only codes sharing a bit with the mask arrive.
    w->fire(4);
    // The 4 calls are two registrations times two casts of code 1; code 4 shares no bit with mask
    // 1 and adds none.
    EXPECT_EQ(twice.calls, 4);
    // One removal silences both registrations of that mask.
    w->removeListener(&twice, 1);
    w->fire(1);
    EXPECT_EQ(twice.calls, 4);
    // ... and the listener keeps no subscription that would outlive the
    // widget.
    EXPECT_EQ(twice.subscriptionCount(), 0u);
    // Of five registrations "leaver" took away its own and removeListener both of "twice".
    EXPECT_EQ(w->listenerCount(), 2);  // adder and late

    // A widget that takes no input cannot be listened to.
    Reacting plain;
    plain.init();
    plain.listen(s->getWidget("l"), 1);
    plain.listen(std::string("nobody"), 1);
    EXPECT_EQ(plain.subscriptionCount(), 0u);

    // Deleting the holder makes its listeners forget its widgets.
    adder.react = nullptr;
    EXPECT_EQ(adder.subscriptionCount(), 1u);
    // From here on "w" points to a deleted widget. The listeners must have dropped it by now, or
    // the unlisten at the end would reach into freed memory.
    s.reset();
    EXPECT_EQ(adder.subscriptionCount(), 0u);
    EXPECT_EQ(late.subscriptionCount(), 0u);
    adder.unlisten();
}

TEST_F(Widgets, AListenerWithAMaskHearsEveryScreenAndItsInteractiveWidgets)
{
    // Written before loadTree, which reads the screens from the files.
    writeScreens(R"(<gui><overlay type="GuiScreen" name="A"><widget type="TestAll" name="a/w"/>
        <widget type="Label" name="a/l" style="lbl"/></overlay><overlay type="GuiScreen" name="B"/></gui>)",
                 "data/gui/more.gui.xml");
    loadTree();
    // The mask given to the constructor makes this a listener to everything, with no listen call
    // for any sender.
    GuiRecorder all(0x7fffffff);
    all.init();
    dynamic_cast<Probe*>(gui()->getWidget("a/w"))->fire(4);
    show("B");
    show("A");
    // The events stand in the order they were cast. The probe is heard although its screen has not
    // been shown yet, and the label adds nothing.
    EXPECT_EQ(all.heard, (std::vector<std::pair<std::string, int>>{{"a/w", 4}, {"B", 1}, {"A", 1}}));
    // Per-widget subscriptions are refused meanwhile.
    all.listen(gui()->getWidget("a/w"), 1);
    EXPECT_EQ(all.subscriptionCount(), 0u);
    all.unlisten();
    all.heard.clear();
    // This would cast code 2 to a listener still registered, so the empty list shows that unlisten
    // without arguments ended the general registration.
    gui()->getHolder("A")->hide();
    EXPECT_TRUE(all.heard.empty());
}

}  // namespace
