// The GUI manager: the routing table, the dialog stack, holders replaced by
// name, lookups, the cursor, and the failures of malformed screen files.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include "engine/events/EventManager.h"
#include "engine/fonts/FontManager.h"
#include "engine/overlays/Cursor.h"
#include "gui/GuiScreen.h"
#include "gui/Label.h"
#include "gui/WidgetFactory.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;
using namespace vorl::testkit::gui_fixture;

// Takes every mouse and key event and writes it down.
class Taker : public InteractiveWidget {
public:
    Taker(const std::string& name, const TiXmlElement* element, Widget* parent)
        : InteractiveWidget(name, element, parent)
    {
    }
    // Records the event before answering, so a test can tell "heard but not answered" from "never
    // heard".
    bool handleEvent(EventSender*, Event* event) override
    {
        heard.push_back(event->getCode());
        return answer;
    }
    std::vector<int> heard;
    // What handleEvent returns. Tests set it to false to see where an unanswered event goes.
    bool answer = true;
};

// A stand-in for a dialog: a holder of its own that counts its deletions.
class FakeDialog : public InteractiveWidget {
public:
    // Has no element and no parent, as no screen file describes it, and calls init() itself. The
    // counter and the journal belong to the test, so they can still be read when the dialog is
    // gone.
    FakeDialog(int& deleted, std::vector<std::string>& journal, std::string name)
        : InteractiveWidget(name, nullptr, nullptr), deleted_(deleted), journal_(journal)
    {
        init();
    }
    ~FakeDialog() override { ++deleted_; }
    bool handleEvent(EventSender*, Event* event) override
    {
        // Always answers false, so when send() returns true with a dialog open, that comes from
        // the manager and not from the dialog.
        journal_.push_back(name_ + ":" + std::to_string(event->getCode()));
        return false;
    }
    void render() override { journal_.push_back(name_ + " painted"); }

private:
    int& deleted_;
    std::vector<std::string>& journal_;
};

class Manager : public GuiTest {
protected:
    // The type has to be registered before loadTree(), because routes.gui.xml asks for "TestTaker"
    // by name. Both masks are kAll so that no kind of mouse or key event is held back from the
    // takers.
    void SetUp() override
    {
        GuiTest::SetUp();
        WidgetType taker;
        taker.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* {
            return new Taker(n, e, p);
        };
        taker.mouseMask = WidgetFactory::kAll;
        taker.keyMask = WidgetFactory::kAll;
        WidgetFactory::registerType("TestTaker", taker);
        writeFixtureTree();
        writeScreens(R"(<gui><overlay type="GuiScreen" name="One"><widget type="TestTaker" name="one/t"/></overlay>
            <overlay type="GuiScreen" name="Two"><widget type="TestTaker" name="two/t"/></overlay></gui>)",
                     "data/gui/routes.gui.xml");
        loadTree();
    }
    // Gives null both for an unknown name and for a widget of another class. The tests use the
    // result at once, so they must pass the name of a loaded taker.
    Taker* taker(const std::string& name) { return dynamic_cast<Taker*>(gui()->getWidget(name)); }
    // Hands the event straight to the manager, without the event system in between, and returns
    // whether the GUI counts it as handled. The event lives on the stack and is gone after the
    // call.
    bool send(int code)
    {
        const Vector2 at(5, 5);
        MouseEvent event(code, at, code == 2, false, at);
        return gui()->handleEvent(nullptr, &event);
    }
};

// The rows run in order on the same two screens, so each row must undo what would disturb the
// next. The modal and dialog rows clean up at the end of the loop; the row that hides both holders
// comes last and needs no undoing.
TEST_F(Manager, RoutesToTheTopDialogElseTheModalHolderElseEveryVisibleHolder)
{
    EngineInput engine;
    show("One");
    show("Two");
    int deleted = 0;
    std::vector<std::string> journal;
    struct Row {
        const char* situation;
        bool oneAnswers;
        std::vector<int> one, two;
        bool handled;
        std::vector<std::string> engine;
    };
    // In the first row both takers hear the event although each of them answers, so one answer
    // does not stop the round. In the modal and dialog rows nobody answers and the event still
    // counts as handled. The engine hears it just in the two rows where send() returns false.
    const Row rows[] = {
        {"both visible", true, {2}, {2}, true, {}},
        {"neither answers", false, {2}, {2}, false, {"mouse:2"}},
        {"Two modal", false, {}, {2}, true, {}},
        {"a dialog open", false, {}, {}, true, {}},
        {"nothing visible", true, {}, {}, false, {"mouse:2"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.situation);
        // A std::string, since == on two const char pointers would compare addresses and not the
        // text.
        const std::string s = r.situation;
        // One flag serves both takers, so a row cannot have one answer and the other not.
        taker("one/t")->answer = r.oneAnswers;
        taker("two/t")->answer = r.oneAnswers;
        if (s == "Two modal") gui()->getHolder("Two")->showModal();
        if (s == "a dialog open") gui()->openDialog(new FakeDialog(deleted, journal, "d"));
        if (s == "nothing visible") {
            gui()->getHolder("One")->hide();
            gui()->getHolder("Two")->hide();
        }
        // The takers and the engine log outlive a row. They are cleared after the situation is set
        // up and just before the event, so only this one event is compared.
        taker("one/t")->heard.clear();
        taker("two/t")->heard.clear();
        engine.heard.clear();
        EXPECT_EQ(send(2), r.handled);
        EXPECT_EQ(taker("one/t")->heard, r.one);
        EXPECT_EQ(taker("two/t")->heard, r.two);
        EXPECT_EQ(engine.heard, r.engine);
        if (s == "Two modal") {
            // A modal holder takes the input even while another one is called.
            EXPECT_FALSE(gui()->getHolder("One")->handleEvent(nullptr, nullptr));
            // Hiding the holder ends its modal state. The plain show() then makes it visible
            // without being modal, as the following rows expect.
            gui()->getHolder("Two")->hide();
            EXPECT_EQ(gui()->getModalHolder(), nullptr);
            gui()->getHolder("Two")->show();
        }
        if (s == "a dialog open") {
            EXPECT_EQ(journal, (std::vector<std::string>{"d:2"}));
            // closeDialog() returns how many dialogs are still open, here none.
            EXPECT_EQ(gui()->closeDialog(), 0);
        }
    }
}

TEST_F(Manager, DialogsStackAndAClosedOneGoesAtTheNextUpdate)
{
    int deleted = 0;
    std::vector<std::string> journal;
    // Closing with an empty stack is allowed and returns 0.
    EXPECT_EQ(gui()->closeDialog(), 0);
    // The manager owns a dialog from here on and deletes it; the test never does.
    gui()->openDialog(new FakeDialog(deleted, journal, "first"));
    gui()->openDialog(new FakeDialog(deleted, journal, "second"));
    send(1);
    frame();
    // Only the top dialog gets the event, but all open ones are painted, from the bottom of the
    // stack to the top.
    EXPECT_EQ(journal, (std::vector<std::string>{"second:1", "first painted", "second painted"}));
    journal.clear();

    EXPECT_EQ(gui()->closeDialog(), 1);
    EXPECT_EQ(deleted, 0);  // still alive until the next update
    // The closed dialog still exists but has left the stack, so the event goes to "first" already.
    // The frame() after it deletes "second" without painting it again.
    send(4);
    frame();
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:4", "first painted"}));
    EXPECT_EQ(gui()->closeDialog(), 0);
    // The second call finds nothing open, and the final count of 2 shows that no dialog is deleted
    // twice.
    EXPECT_EQ(gui()->closeDialog(), 0);
    frame();
    EXPECT_EQ(deleted, 2);
}

TEST_F(Manager, ALaterHolderOfTheSameNameReplacesTheEarlier)
{
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Options"><widget type="TestTaker" name="o/first"/></overlay>
        <overlay type="GuiScreen" name="Options"><widget type="TestTaker" name="o/second"/></overlay></gui>)",
                 "data/gui/options.gui.xml");
    // Reads the whole directory again, including the new file with its two holders of one name.
    walk("data\\gui\\");
    WidgetHolder* options = gui()->getHolder("Options");
    ASSERT_NE(options, nullptr);
    EXPECT_NE(options->getWidget("o/second"), nullptr);
    // The first holder's widgets went with it, so a lookup through all holders no longer finds
    // them.
    EXPECT_EQ(gui()->getWidget("o/first"), nullptr);
    // Counts over the whole log each time, so the numbers add up across the walks.
    const auto warnings = [&] {
        int n = 0;
        for (const std::string& e : logEntries(logText()))
            if (e == "1:There are two WidgetHolders with the name Options, one of them will be overridden: Options")
                ++n;
        return n;
    };
    EXPECT_EQ(warnings(), 1);

    // A replaced holder that was modal no longer holds the input. The walk
    // replaces the earlier walk's holder, then the first of the pair.
    options->showModal();
    // Deletes the holder that options points to, so the pointer must not be used after this; the
    // lines below look the holder up again by name.
    walk("data\\gui\\");
    // One warning from the first walk and two from this one: the old holder is replaced by
    // "o/first"'s, and that one by "o/second"'s.
    EXPECT_EQ(warnings(), 3);
    EXPECT_EQ(gui()->getModalHolder(), nullptr);
    show("Options");
    // The taker in the new holder answers. A modal pointer left on the old holder would have kept
    // the event from it.
    EXPECT_TRUE(send(2));
}

// Counts its deletions.
class Counted : public Widget {
public:
    Counted(const std::string& name, const TiXmlElement* element, Widget* parent) : Widget(name, element, parent) {}
    ~Counted() override { ++deleted; }
    // Static, because it must be readable after the widgets are gone. It is shared by all
    // instances, so a test sets it to 0 before it loads any.
    static inline int deleted = 0;
};

TEST_F(Manager, AReplacedHolderGoesAtOnceWhileReplacedStylesAndFontsLiveOn)
{
    WidgetType counted;
    counted.create = [](const std::string& n, const TiXmlElement* e, Widget* p) -> Widget* {
        return new Counted(n, e, p);
    };
    WidgetFactory::registerType("TestCounted", counted);
    Counted::deleted = 0;
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Gone"><widget type="TestCounted" name="g/c"/></overlay>
        <overlay type="GuiScreen" name="Keep" zorder="50"><widget type="Label" name="k/l" x="10" y="300" style="lbl">
        <text>AB</text></widget></overlay></gui>)",
                 "data/gui/keep.gui.xml");
    walk("data\\gui\\");
    auto* label = dynamic_cast<Label*>(gui()->getWidget("k/l"));
    ASSERT_NE(label, nullptr);
    // Plain pointers to the objects of the first walk. They are used again after the second walk,
    // which only works because replaced styles and fonts are kept.
    LabelStyle* firstStyle = label->getStyle();
    Font* firstFont = label->getFont();

    // A later walk brings "Gone", "lbl" and "mono" again: a font twice as
    // wide, a style with more spacing.
    writeFont("data/later",
              R"(<char id="65" x="0" y="0" width="8" height="7"/><char id="66" x="0" y="0" width="9" height="7"/>)");
    writeStyles(R"(<styles><style type="Label" name="lbl"><font>mono</font><spacing>4</spacing></style></styles>)",
                "data/later/later.sty.xml");
    writeScreens(R"(<gui><overlay type="GuiScreen" name="Gone"/></gui>)", "data/later/later.gui.xml");
    walk("data\\later\\");
    // The holder was deleted with its widget at once, not at release.
    EXPECT_EQ(Counted::deleted, 1);
    // Lookups by name give the new objects, while the pointers held by existing widgets stay on
    // the old ones.
    EXPECT_NE(gui()->getStyle("lbl"), firstStyle);
    EXPECT_NE(Singleton<FontManager>::instance()->getFont("mono"), firstFont);
    // The label of the screen kept goes on with the replaced style and font.
    EXPECT_EQ(label->getStyle(), firstStyle);
    EXPECT_EQ(firstStyle->spacing, 1);
    // 4 + 1 + 5 + 1 = 11 with the old glyphs. The new font and a spacing of 4 would give 8 + 4 + 9
    // + 4 = 25.
    EXPECT_EQ(firstFont->getTextWidth("AB", 1), 11);
    show("Keep");
    frame();
    std::vector<int> lit;
    for (int x = 0; x < 40; ++x)
        if (rgb(x, 300) == kGlyph) lit.push_back(x);
    // A fills 10 to 13, column 14 is spacing and B fills 15 to 19. With the new style and font B
    // would not start before 22.
    EXPECT_EQ(lit, (std::vector<int>{10, 11, 12, 13, 15, 16, 17, 18, 19}));
}

// Holders are searched in the order of their names, not of the file, and each one is compared
// itself before its children are.
TEST_F(Manager, LookupsGoByNameOrderHolderBeforeItsChildren)
{
    writeScreens(R"(<gui><overlay type="GuiScreen" name="B"><widget type="TestTaker" name="C"/></overlay>
        <overlay type="GuiScreen" name="C"/><overlay type="GuiScreen" name="a"><widget type="TestTaker" name="B"/></overlay>
        <overlay type="GuiScreen" name="Z"><widget type="TestTaker" name="same"/></overlay>
        <overlay type="GuiScreen" name="A"><widget type="TestTaker" name="same"/></overlay></gui>)",
                 "data/gui/names.gui.xml");
    walk("data\\gui\\");
    // "B" < "C" < "Z" < "a" byte-wise.
    EXPECT_EQ(gui()->getWidget("C"), gui()->getHolder("B")->getWidget("C"));
    // Here the holder wins: "B" is reached before "a", which has a child of that name.
    EXPECT_EQ(gui()->getWidget("B"), gui()->getHolder("B"));
    // Both "A" and "Z" have a child "same". "Z" stands first in the file, but "A" sorts first.
    EXPECT_EQ(gui()->getWidget("same"), gui()->getHolder("A")->getWidget("same"));
    EXPECT_EQ(gui()->getHolder("nobody"), nullptr);
    EXPECT_EQ(gui()->getWidget("nobody"), nullptr);
}

TEST_F(Manager, ASecondCursorReplacesTheFirst)
{
    writeSolid("data/gfx/cur.tga", 3, 3, 0x00FF00);
    writeSolid("data/gfx/cur2.tga", 3, 3, 0xFF0000);
    // Makes the two new pictures known before setCursor() asks for them by name.
    walk("data\\gfx\\");
    gui()->setCursor("cur.tga", "");
    gui()->setCursor("cur2.tga", "");
    Cursor* cursor = gui()->getCursor();
    // The lock on mouse input has to pass to the second cursor. The cast compares both pointers as
    // the same base class.
    EXPECT_EQ(Singleton<EventManager>::instance()->getLockedMouseListener(), static_cast<_MouseListener*>(cursor));
    show("Main");
    pointerTo(30, 30);
    // The cursor lies over the screen's background.
    EXPECT_EQ(rgb(30, 30), 0xFF0000u);
    // The picture is 3 pixels wide and starts at the pointer, so it covers 30 to 32, and 33 shows
    // the background again.
    EXPECT_EQ(rgb(33, 30), kScreenBackground);
    pointerTo(40, 10);
    EXPECT_EQ(rgb(40, 10), 0xFF0000u);
    // The old place is background once more, so neither this cursor nor the first one was left
    // behind there.
    EXPECT_EQ(rgb(30, 30), kScreenBackground);
}

TEST_F(Manager, MalformedScreenFilesNameWhatIsMissing)
{
    // clang-format off
    const std::pair<const char*, const char*> cases[] = {
        {R"(<gui><overlay name="X"/></gui>)", "An overlay element in screen file PATH has no \"type\" attribute."},
        {R"(<gui><overlay type="Window"/></gui>)",
         "An overlay element of type Window in screen file PATH has no \"name\" attribute."},
        {R"(<gui><overlay type="GuiScreen" name="S" background="nothing.tga"/></gui>)",
         "Specified background image for GuiScreen widget S could not be found."},
        {R"(<gui><overlay type="Window" name="W"/></gui>)", "Style  for Window widget W could not be found."},
        {R"(<gui><overlay type="Window" name="W" style="lbl"/></gui>)", "Style lbl for Window widget W could not be found."},
        {R"(<gui><overlay type="Window" name="W" style="nobkg"/></gui>)",
         "Specified background image for Window widget W could not be found."},
        {R"(<gui><overlay type="Window" name="W" style="nohdr"/></gui>)",
         "Specified header image for Window widget W could not be found."},
        {R"(<gui><overlay type="GuiScreen" name="S"><widget type="Label" name="L" style="gone"/></overlay></gui>)",
         "Style gone for Label widget L could not be found."},
        {R"(<gui><overlay type="GuiScreen" name="S">)", "Screen file PATH could not be read: *"},
        {"", "Screen file PATH could not be read: Error document empty."},
    };
    // clang-format on
    writeStyles(R"(<styles><style type="Window" name="nobkg"><titleBkg>hdr.tga</titleBkg><titleLabel>lbl</titleLabel>
        <bkg>gone.tga</bkg><border>brd</border></style><style type="Window" name="nohdr"><titleBkg>gone.tga</titleBkg>
        <titleLabel>lbl</titleLabel><bkg>wbg.tga</bkg><border>brd</border></style></styles>)",
                "data/gui/zz.sty.xml");
    // Loads the two styles with a missing picture before the cases use them. The walk itself goes
    // through; the failure comes when a window takes such a style.
    walk("data\\gui\\");
    int n = 0;
    for (const auto& c : cases) {
        // A file of its own for each case, in a directory outside the walked "data/gui", so it is
        // read only by the loadGuiFile() call below.
        const std::string path = data("data/bad/s" + std::to_string(n++) + ".gui.xml");
        writeFile(path, c.first);
        std::string expected = c.second;
        // The real path is known only at run time, so it is put in for PATH here. Messages without
        // that word stay as they are.
        if (const auto at = expected.find("PATH"); at != std::string::npos) expected.replace(at, 4, path);
        const std::string message = messageOf([&] { gui()->loadGuiFile(path); });
        // A trailing "*" stands for the parser's own words.
        if (expected.back() == '*') {
            expected.pop_back();
            // Compares only the beginning. substr() cuts its length to what is there, so a message
            // that is too short fails the comparison and does not throw.
            EXPECT_EQ(message.substr(0, expected.size()), expected) << c.first;
        } else {
            EXPECT_EQ(message, expected) << c.first;
        }
    }
    // A load that failed leaves no holder behind, even where the name had been read before the
    // error.
    EXPECT_EQ(gui()->getHolder("S"), nullptr);
    EXPECT_EQ(gui()->getHolder("W"), nullptr);
    // Skipped without a message: other elements and overlay types.
    const std::string quiet = data("data/bad/quiet.gui.xml");
    writeFile(quiet, R"(<gui><!-- note --><screen name="Q"/><overlay type="Dialog" name="Q"/>text</gui>)");
    // Called without messageOf(), so an exception here would fail the test.
    gui()->loadGuiFile(quiet);
    EXPECT_EQ(gui()->getHolder("Q"), nullptr);
}

}  // namespace
