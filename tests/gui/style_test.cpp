// Style files: the message of every malformed style, inheritance from a
// parent, references, replacement by name, and the cases a file gets wrong.
#include <gtest/gtest.h>

#include "engine/core/Exception.h"
#include "gui/Style.h"
#include "support/GuiFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

// Writes small style files to the test's data tree, has the GUI load them, and checks either the
// exact exception text or the fields of the styles that result. Most tests go through load() for
// the first half and style() for the second. The GUI keeps its styles between the loads of one
// test, so a name from one file can be inherited from or replaced by the next. References are
// looked up while a style is read, which is why this border has to stand before the styles that
// name it.
const char* const kBorder = R"(<style type="Border" name="brd">
  <corners><topLeft>a</topLeft><topRight>b</topRight><bottomLeft>c</bottomLeft><bottomRight>d</bottomRight></corners>
  <sides><left>e</left><right>f</right><top>g</top><bottom>h</bottom></sides></style>)";

// load() turns a failed load into a comparable string and success into an empty one, so a test
// that wants a clean load compares with "" and a failure prints the loader's own message.
class Styles : public GuiTest {
protected:
    // Loads one style file made of the given styles; the message of the
    // exception, or empty.
    std::string load(const std::string& styles, const std::string& file = "data/gui/s.sty.xml")
    {
        // The root element is added here, so callers pass bare style elements. An existing path
        // can be reused, but messages quote the path, so cases that check it need to know which
        // file they wrote.
        writeStyles("<styles>" + styles + "</styles>", file);
        try {
            gui()->loadStyleFile(data(file));
        } catch (const Exception& e) {
            // Only the engine's Exception is turned into text; an exception of an unrelated type
            // leaves load() and fails the test by itself.
            return e.getMessage();
        }
        return {};
    }
    // Looks a style up by name and class together. A missing name and a style of another class
    // both come back as null, so the check below covers both.
    template <class T>
    T* style(const std::string& name)
    {
        T* s = gui()->getStyleAs<T>(name);
        // The fatal ASSERT_NE cannot be used in a function that returns a value, so this one
        // records the failure with the name and carries on.
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
};

// Each case leaves out or spoils one thing and expects the full message, so the table also fixes
// the order of the checks: a Dialog without icons whose window names a border is reported for the
// icons, and a Border without corners is reported for these. P in the inherited 0 case loads
// although its textLabel "t" is defined nowhere, so that name is not looked up on loading.
TEST_F(Styles, EveryMissingValueHasItsMessage)
{
    struct Case {
        const char* styles;
        const char* message;
    };
    // Goes in front of every case, so "brd" is known when the case's own styles are read. In the
    // Button case "later" does exist in the file, but after the button, and so counts as not
    // found.
    const std::string border = kBorder;
    // clang-format off
    const Case cases[] = {
        {R"(<style type="Label" name="L"><spacing>2</spacing></style>)", "Font name missing in LabelStyle L"},
        {R"(<style type="Label" name="L"><font/></style>)", "Font name missing in LabelStyle L"},
        {R"(<style type="Window" name="W"><titleLabel>x</titleLabel><bkg>x</bkg><border>brd</border></style>)",
         "titleBkg image filename missing in WindowStyle W"},
        {R"(<style type="Window" name="W"><titleBkg>x</titleBkg><bkg>x</bkg><border>brd</border></style>)",
         "titleLabel image filename missing in WindowStyle W"},
        {R"(<style type="Window" name="W"><titleBkg>x</titleBkg><titleLabel>x</titleLabel><border>brd</border></style>)",
         "bkg image filename missing in WindowStyle W"},
        {R"(<style type="Window" name="W"><titleBkg>x</titleBkg><titleLabel>x</titleLabel><bkg>x</bkg><border>nope</border></style>)",
         "BorderStyle for WindowStyle W not found."},
        // A required reference element that is missing.
        {R"(<style type="Window" name="W"><titleBkg>x</titleBkg><titleLabel>x</titleLabel><bkg>x</bkg></style>)",
         "BorderStyle for WindowStyle W not found."},
        {R"(<style type="Border" name="B"><corners><topLeft>a</topLeft></corners></style>)",
         "Wrong BorderStyle::corners::topRight value for B"},
        {R"(<style type="Border" name="B"><sides><left>a</left></sides></style>)",
         "Corners image file names missing in BorderStyle B"},
        {R"(<style type="Border" name="B"><corners><topLeft>a</topLeft><topRight>b</topRight><bottomLeft>c</bottomLeft><bottomRight>d</bottomRight></corners></style>)",
         "Sides image file names missing in BorderStyle B"},
        {R"(<style type="Border" name="B"><corners><topLeft>a</topLeft><topRight>b</topRight><bottomLeft>c</bottomLeft><bottomRight>d</bottomRight></corners><sides><left>a</left><right>b</right><top>c</top></sides></style>)",
         "Wrong BorderStyle::sides::bottom value for B"},
        {R"(<style type="ListBox" name="LB"><arrow>a</arrow><arrowDown>b</arrowDown><textLabel>t</textLabel><border>brd</border><bkg>k</bkg></style>)",
         "itemsPerPage parameter missing in ListBoxStyle LB"},
        // A 0 that is inherited, not given, is missing.
        {R"(<style type="ScrollBar" name="sb"><face>f</face><bkg>b</bkg><arrUp>u</arrUp><arrUpDown>ud</arrUpDown><arrDown>d</arrDown><arrDownDown>dd</arrDownDown><border>brd</border></style><style type="ListBox" name="P"><arrow>a</arrow><arrowDown>b</arrowDown><textLabel>t</textLabel><itemsPerPage>0</itemsPerPage><border>brd</border><scrollbar>sb</scrollbar><bkg>k</bkg></style><style type="ListBox" name="LB" parent="P"><border>brd</border><scrollbar>sb</scrollbar></style>)",
         "itemsPerPage parameter missing in ListBoxStyle LB"},
        {R"(<style type="ListBox" name="LB"><arrow>a</arrow><arrowDown>b</arrowDown><textLabel>t</textLabel><itemsPerPage>4</itemsPerPage><border>brd</border><bkg>k</bkg></style>)",
         "ScrollBarStyle for ListBoxStyle LB not found."},
        {R"(<style type="TextBox" name="T"><border>brd</border><bkg>k</bkg></style>)",
         "textLabel style name missing in TextBoxStyle T"},
        {R"(<style type="TextBox" name="T"><textLabel>t</textLabel><border>brd</border></style>)",
         "bkg image filename missing in TextBoxStyle T"},
        {R"(<style type="Button" name="Bt"><textLabel>t</textLabel><bkg>k</bkg><outborder>later</outborder><downborder>brd</downborder></style><style type="Border" name="later"><corners><topLeft>a</topLeft><topRight>b</topRight><bottomLeft>c</bottomLeft><bottomRight>d</bottomRight></corners><sides><left>e</left><right>f</right><top>g</top><bottom>h</bottom></sides></style>)",
         "Out BorderStyle for ButtonStyle Bt not found."},
        {R"(<style type="Button" name="Bt"><textLabel>t</textLabel><bkg>k</bkg><outborder>brd</outborder></style>)",
         "Down BorderStyle for ButtonStyle Bt not found."},
        {R"(<style type="Slider" name="S"><pointer>p</pointer><bkg>b</bkg><right>r</right></style>)",
         "left image filename missing in SliderStyle S"},
        {R"(<style type="ScrollBar" name="SB"><face>f</face><bkg>b</bkg><arrUp>u</arrUp><arrDown>d</arrDown></style>)",
         "arrUpDown image filename missing in ScrollBarStyle SB"},
        {R"(<style type="Dialog" name="D"><icons>i</icons></style>)", "WindowStyle for DialogStyle D not found."},
        {R"(<style type="Dialog" name="D"><window>brd</window></style>)", "icons animation name missing in DialogStyle D"},
        {R"(<style type="TextButton" name="TB"><outStyle>a</outStyle><downStyle>c</downStyle><disabledStyle>d</disabledStyle></style>)",
         "overStyle name missing in TextButtonStyle TB"},
        // A style of another class where a reference needs a BorderStyle.
        {R"(<style type="Label" name="lab"><font>f</font></style><style type="Window" name="W"><titleBkg>x</titleBkg><titleLabel>x</titleLabel><bkg>x</bkg><border>lab</border></style>)",
         "BorderStyle for WindowStyle W not found."},
        // A parent of another class.
        {R"(<style type="Label" name="L" parent="brd"><font>f</font></style>)",
         "Label style L names as its parent the style brd, which is of another type."},
        // Elements a style file needs.
        {R"(<style name="x"/>)", "A style element in style file FILE has no \"type\" attribute."},
        {R"(<style type="Label"><font>f</font></style>)",
         "A style element of type Label in style file FILE has no \"name\" attribute."},
    };
    // clang-format on
    int n = 0;
    // The cases share one GUI, so a name meant to be unknown, such as "nope" or "later", must not
    // be defined successfully by an earlier case.
    for (const Case& c : cases) {
        // A file for each case keeps the path in a message tied to its case: the element without a
        // type is the 26th case and is read from case25.sty.xml.
        const std::string file = "data/gui/case" + std::to_string(n++) + ".sty.xml";
        std::string expected = c.message;
        // The table cannot hold the real path, since data() gives it only at run time. FILE marks
        // the spot, and 4 is the length of that marker; messages without it are compared as they
        // stand.
        if (const auto at = expected.find("FILE"); at != std::string::npos) expected.replace(at, 4, data(file));
        EXPECT_EQ(load(border + c.styles, file), expected) << c.styles;
    }
}

// Three ways to be unreadable: elements left open, a file of no bytes, and a file that is never
// written.
TEST_F(Styles, UnreadableFilesNameTheFile)
{
    // Written directly and not through load(), which would add the root element and create the
    // file that has to be missing.
    writeFile(data("data/gui/broken.sty.xml"), "<styles><style type=\"Label\" name=\"a\">");
    writeFile(data("data/gui/empty.sty.xml"), "");
    for (const char* file : {"data/gui/broken.sty.xml", "data/gui/empty.sty.xml", "data/gui/missing.sty.xml"}) {
        const std::string message = messageOf([&] { gui()->loadStyleFile(data(file)); });
        // rfind with position 0 can match only at the start, so this tests the prefix. The reason
        // after the colon is left open.
        EXPECT_EQ(message.rfind("Style file " + data(file) + " could not be read: ", 0), 0u) << message;
    }
}

TEST_F(Styles, ValuesComeFromTheParentUnlessTheStyleGivesThem)
{
    // One file holds all the styles, each after those it refers to, so a single empty message
    // shows that every one was accepted, including "orphan" with its unknown parent and "lb0" with
    // its given 0.
    ASSERT_EQ(load(std::string(kBorder) + R"(
      <style type="Label" name="base"><font>mono</font><spacing>3</spacing></style>
      <style type="Label" name="spaced" parent="base"><spacing>1</spacing></style>
      <style type="Label" name="orphan" parent="nobody"><font>f</font></style>
      <style type="Label" name="base2"><font>big</font></style>
      <style type="Window" name="win"><titleBkg>h</titleBkg><titleLabel>base</titleLabel><bkg>k</bkg><border>brd</border></style>
      <style type="Button" name="btn"><textLabel>base</textLabel><bkg>k</bkg><outborder>brd</outborder><downborder>brd</downborder></style>
      <style type="Dialog" name="dlg"><icons>i</icons><window>win</window><text>base</text><button>btn</button></style>
      <style type="Dialog" name="dlg2" parent="dlg"><text>base2</text></style>
      <style type="ScrollBar" name="sb"><face>f</face><bkg>b</bkg><arrUp>u</arrUp><arrUpDown>ud</arrUpDown><arrDown>d</arrDown><arrDownDown>dd</arrDownDown><border>brd</border></style>
      <style type="ListBox" name="lb"><arrow>a</arrow><arrowDown>b</arrowDown><textLabel>base</textLabel><itemsPerPage>4</itemsPerPage><listbkg r="200"/><border>brd</border><scrollbar>sb</scrollbar><bkg>k</bkg></style>
      <style type="ListBox" name="lb2" parent="lb"><listborder g="7" b="9"/><border>brd</border><scrollbar>sb</scrollbar></style>
      <style type="ListBox" name="lb0" parent="lb"><itemsPerPage>0</itemsPerPage><border>brd</border><scrollbar>sb</scrollbar></style>
      <style type="Border" name="brd2" parent="brd"><sides><left>L</left><right>R</right><top>T</top><bottom>B</bottom></sides></style>
      <style type="CheckBox" name="cb"><checked>c</checked></style>
    )"),
              "");
    const LabelStyle* spaced = style<LabelStyle>("spaced");
    EXPECT_EQ(spaced->font, "mono");
    EXPECT_EQ(spaced->spacing, 1);
    EXPECT_EQ(spaced->getParent(), gui()->getStyle("base"));
    // An unknown parent is no error: the style loads as if it named none, and the spacing it does
    // not give is 0. A parent of another class, by contrast, makes the load fail.
    EXPECT_EQ(style<LabelStyle>("orphan")->spacing, 0);
    EXPECT_EQ(style<LabelStyle>("orphan")->getParent(), nullptr);

    // Gives nothing but its text, so the icons name and the references to window and button have
    // to come from "dlg", and the one given value must not disturb them.
    const DialogStyle* dlg2 = style<DialogStyle>("dlg2");
    EXPECT_EQ(dlg2->icons, "i");
    EXPECT_EQ(dlg2->window, gui()->getStyle("win"));
    EXPECT_EQ(dlg2->button, gui()->getStyle("btn"));
    EXPECT_EQ(dlg2->text, gui()->getStyle("base2"));

    const ListBoxStyle* lb = style<ListBoxStyle>("lb");
    // Colour parts that the element leaves out are 0, so r="200" alone gives 200, 0, 0. A colour
    // with no element and no parent is black, as the next check shows.
    EXPECT_EQ(lb->listbkg, (Colour{200, 0, 0}));
    EXPECT_EQ(lb->listborder, (Colour{0, 0, 0}));
    const ListBoxStyle* lb2 = style<ListBoxStyle>("lb2");
    // 4 and the red list background come from "lb". Border and scrollbar are given again in "lb2",
    // so the scrollbar check below says nothing about inheriting them.
    EXPECT_EQ(lb2->itemsPerPage, 4);
    EXPECT_EQ(lb2->listbkg, (Colour{200, 0, 0}));
    EXPECT_EQ(lb2->listborder, (Colour{0, 7, 9}));
    EXPECT_EQ(lb2->scrollbar, gui()->getStyle("sb"));
    // A given 0 is a value, not a missing one; what a list does with no
    // rows is the list's business.
    EXPECT_EQ(style<ListBoxStyle>("lb0")->itemsPerPage, 0);
    EXPECT_EQ(style<ListBoxStyle>("lb0")->arrow, "a");

    // Corners and sides are inherited separately: "brd2" has no corners element and keeps a to d,
    // while its sides replace e to h.
    const BorderStyle* brd2 = style<BorderStyle>("brd2");
    EXPECT_EQ(brd2->topLeft, "a");
    EXPECT_EQ(brd2->bottomRight, "d");
    EXPECT_EQ(brd2->left, "L");
    EXPECT_EQ(brd2->bottom, "B");

    // No style file type builds a CheckBoxStyle.
    EXPECT_EQ(gui()->getStyle("cb"), nullptr);
    // A style looked up as another class is not found.
    EXPECT_EQ(gui()->getStyleAs<WindowStyle>("base"), nullptr);
}

// Both 16-bit fields, a label's spacing and a list's itemsPerPage, get the same texts. Wrapping
// would turn 70000 into 4464 and -1 into 65535; held at the ends they are 65535 and 0. The
// eleven-digit texts do not fit 32 bits either, and "12px" is read up to its first letter.
TEST_F(Styles, SixteenBitNumbersAreHeldAtTheirEndsNotWrapped)
{
    // The list boxes need a border and a scrollbar that are already known, so both are put in
    // once, ahead of the styles the loop appends.
    std::string styles = kBorder;
    styles += R"(<style type="ScrollBar" name="sb"><face>f</face><bkg>b</bkg><arrUp>u</arrUp><arrUpDown>ud</arrUpDown>
        <arrDown>d</arrDown><arrDownDown>dd</arrDownDown><border>brd</border></style>)";
    // clang-format off
    const std::pair<const char*, int> cases[] = {
        {"3", 3}, {"-1", 0}, {"65535", 65535}, {"65536", 65535}, {"70000", 65535}, {"99999999999", 65535},
        {"-99999999999", 0}, {"12px", 12},
    };
    // clang-format on
    int n = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(n++);
        // The number ties the names to the case: "70000" is case 4 and makes the label l4 and the
        // list box b4.
        styles += "<style type=\"Label\" name=\"l" + id + "\"><font>f</font><spacing>" + c.first + "</spacing></style>";
        styles += "<style type=\"ListBox\" name=\"b" + id + "\"><arrow>a</arrow><arrowDown>b</arrowDown><textLabel>l" +
                  id + "</textLabel><itemsPerPage>" + c.first +
                  "</itemsPerPage><border>brd</border><scrollbar>sb</scrollbar><bkg>k</bkg></style>";
    }
    ASSERT_EQ(load(styles), "");
    // Counting starts again so that the names built below match those written above.
    n = 0;
    for (const auto& c : cases) {
        const std::string id = std::to_string(n++);
        EXPECT_EQ(style<LabelStyle>("l" + id)->spacing, c.second) << c.first;
        EXPECT_EQ(style<ListBoxStyle>("b" + id)->itemsPerPage, c.second) << c.first;
    }
}

TEST_F(Styles, ALaterStyleOfTheSameNameWinsAndTheEarlierStaysUsable)
{
    ASSERT_EQ(load(R"(<style type="Label" name="t"><font>one</font></style>)", "data/gui/a.sty.xml"), "");
    // Kept across the second load on purpose: the pointer is read again after "t" has been
    // replaced.
    LabelStyle* first = style<LabelStyle>("t");
    ASSERT_EQ(load(R"(<style type="Label" name="t"><font>two</font></style>
                      <style type="Label" name="child" parent="t"><spacing>2</spacing></style>)",
                   "data/gui/b.sty.xml"),
              "");
    EXPECT_EQ(style<LabelStyle>("t")->font, "two");
    // "child" gives only a spacing, so its font shows which "t" it took as parent: the one in
    // force when it was read, not the first.
    EXPECT_EQ(style<LabelStyle>("child")->font, "two");
    // The replaced style is still alive for whoever kept it.
    EXPECT_EQ(first->font, "one");
    int warnings = 0;
    // Compares the whole entry, name included, so only a replacement of "t" is counted.
    for (const std::string& e : logEntries(logText()))
        if (e == "1:There are two widget styles with the same name, one of them will be overridden: t") ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(Styles, AWalkLoadsEveryStyleFileBeforeAnyScreen)
{
    // The fixture tree already has a style file that defines "lbl"; the file added below brings
    // the second definition.
    writeFixtureTree();
    // Two files define "lbl": the later in the walk wins, with one warning.
    writeStyles(R"(<styles><style type="Label" name="lbl"><font>mono</font><spacing>4</spacing></style></styles>)",
                "data/gui/zz.sty.xml");
    loadTree();
    // Only the added file is known here to give 4, so this value shows which definition won.
    EXPECT_EQ(gui()->getStyleAs<LabelStyle>("lbl")->spacing, 4);
    int warnings = 0;
    // Matches the warning for any name, so an unintended duplicate elsewhere in the tree would
    // also push the count above one.
    for (const std::string& e : logEntries(logText()))
        if (e.find("There are two widget styles") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
