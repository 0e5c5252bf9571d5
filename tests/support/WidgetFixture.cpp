/*
 * Writes a data tree of pictures, fonts, animations, styles and one screen of widgets, loads it,
 * and gives tests ways to send mouse events and read back what was painted. Names tie the parts
 * together: screens refer to animations and styles, styles to fonts and pictures, animations to
 * picture files, so a rename has to be made in each place. writeWidgetTree has to come before
 * loadTree, which walks the folders it fills.
 */
#include "support/WidgetFixture.h"

#include "support/MediaFiles.h"

namespace vorl::testkit {

using namespace widget_fixture;

// "btn" is a plain button; "tbtn" a text button in four fonts; "sld" a
// slider; "dlg" a dialog in window "win", text "lbl" and button "btn".
const char* const WidgetTest::kWidgetStyles = R"(
  <style type="Border" name="brd2">
    <corners><topLeft>b_br.tga</topLeft><topRight>b_br.tga</topRight><bottomLeft>b_br.tga</bottomLeft><bottomRight>b_br.tga</bottomRight></corners>
    <sides><left>b_br.tga</left><right>b_br.tga</right><top>b_br.tga</top><bottom>b_br.tga</bottom></sides>
  </style>
  <style type="Button" name="btn"><textLabel>lbl</textLabel><bkg>btnbg.tga</bkg><outborder>brd</outborder><downborder>brd2</downborder></style>
  <style type="Label" name="lblOver"><font>green</font><spacing>1</spacing></style>
  <style type="Label" name="lblDown"><font>blue</font><spacing>1</spacing></style>
  <style type="Label" name="lblOff"><font>grey</font><spacing>1</spacing></style>
  <style type="TextButton" name="tbtn"><outStyle>lbl</outStyle><overStyle>lblOver</overStyle><downStyle>lblDown</downStyle><disabledStyle>lblOff</disabledStyle></style>
  <style type="Slider" name="sld"><pointer>knob.tga</pointer><bkg>bar.tga</bkg><left>lcap.tga</left><right>rcap.tga</right></style>
  <style type="Dialog" name="dlg"><icons>icons</icons><window>win</window><text>lbl</text><button>btn</button></style>
)";

// Places on the screen (absolute, the screen lies at (0, 0)):
//   w/go    ImageButton at (100, 100), 20 x 10 (22 x 12 while over)
//   w/tick  CheckBox at (100, 150)
//   w/keep  KeepDownButton at (100, 200)
//   w/pic   Image at (300, 100) showing "over"
//   w/ok    Button at (200, 250), 40 x 20, caption "AB"
//   w/text  TextButton "AB" centred on (400, 300): 11 wide, 395..406
//   w/vol   Slider at (100, 400), track 200 long, value 25
//   w/mode  Selector at (500, 100), options "A", "AB", "BA B"
const char* const WidgetTest::kWidgetScreens = R"(<gui>
  <overlay type="GuiScreen" name="Widgets" zorder="10">
    <widget type="ImageButton" name="w/go" x="100" y="100"><animation>btn</animation></widget>
    <widget type="CheckBox" name="w/tick" x="100" y="150"><animation>btn</animation></widget>
    <widget type="KeepDownButton" name="w/keep" x="100" y="200"><animation>btn</animation></widget>
    <widget type="Image" name="w/pic" x="300" y="100"><animation sequence="over">btn</animation></widget>
    <widget type="Button" name="w/ok" x="200" y="250" width="40" height="20" style="btn"><text>AB</text></widget>
    <widget type="TextButton" name="w/text" x="400" y="300" style="tbtn" align="center"><text>AB</text></widget>
    <widget type="Slider" name="w/vol" x="100" y="400" width="200" style="sld"><value>25</value></widget>
    <widget type="Selector" name="w/mode" x="500" y="100" style="lbl"><animation>arrow</animation>
      <option>A</option><option>AB</option><option>BA B</option></widget>
  </overlay>
</gui>
)";

namespace {

// The ids are the characters A, B, space, O, K, <, &, double quote and apostrophe. O shares the
// cell of A and K that of B, so these pairs look alike. With a spacing of 1, as in lblOver, "AB"
// takes 4 + 1 + 5 + 1 = 11 pixels, the width given for w/text above.
const char* const kGlyphs = R"(<char id="65" x="0" y="0" width="4" height="7"/>
  <char id="66" x="4" y="0" width="5" height="7"/>
  <char id="32" x="9" y="0" width="3" height="7"/>
  <char id="79" x="0" y="0" width="4" height="7"/>
  <char id="75" x="4" y="0" width="5" height="7"/>
  <char id="60" x="0" y="0" width="1" height="7"/>
  <char id="38" x="0" y="0" width="2" height="7"/>
  <char id="34" x="0" y="0" width="3" height="7"/>
  <char id="39" x="0" y="0" width="2" height="7"/>)";

// The arguments are frame names declared in the same animation, not file names. Each sequence
// loops a single frame, so the picture changes with the widget's state and not with time.
std::string sequences(const char* idle, const char* over, const char* down, const char* off)
{
    return std::string("<sequences>") + "<sequence name=\"idle\" atend=\"loop\"><s name=\"" + idle +
           "\" delay=\"100\"/></sequence>" + "<sequence name=\"over\" atend=\"loop\"><s name=\"" + over +
           "\" delay=\"100\"/></sequence>" + "<sequence name=\"down\" atend=\"loop\"><s name=\"" + down +
           "\" delay=\"100\"/></sequence>" + "<sequence name=\"disabled\" atend=\"loop\"><s name=\"" + off +
           "\" delay=\"100\"/></sequence>" + "</sequences>";
}

}  // namespace

void WidgetTest::writeWidgetTree()
{
    writeFixtureTree();
    writeFont("data/fonts", kGlyphs);
    // Fonts of other colours with the same glyphs.
    const std::pair<const char*, std::uint32_t> fonts[] = {
        {"green", kGreenGlyph}, {"blue", kBlueGlyph}, {"grey", kGreyGlyph}};
    for (const auto& f : fonts) {
        // The colour constants are plain 0xRRGGBB; the alpha byte is added here, so green becomes
        // 0xFF00FF00.
        const std::uint32_t colour = 0xFF000000u | f.second;
        // Columns 0 to 8 hold the cells of A (0..3) and B (4..8) and are solid; columns 9 to 11
        // are the space and stay transparent. A letter thus paints its whole box, and the lit
        // columns of a text follow from the glyph widths alone.
        writeTga(data(std::string("data/fonts/") + f.first + ".font.tga"),
                 Picture::generate(12, 7, [colour](int x, int) { return x < 9 ? colour : 0x00000000u; }));
        // One glyph table for all colours keeps a caption equally wide in each state of tbtn.
        writeFile(data(std::string("data/fonts/") + f.first + ".font.xml"),
                  std::string("<font name=\"") + f.first + "\">\n  " + kGlyphs + "\n</font>\n");
    }

    writeSolid("data/gfx/btn_idle.tga", kButtonW, kButtonH, kIdle);
    writeSolid("data/gfx/btn_over.tga", kOverW, kOverH, kOver);
    writeSolid("data/gfx/btn_down.tga", kButtonW, kButtonH, kDown);
    writeSolid("data/gfx/btn_off.tga", kButtonW, kButtonH, kDisabled);
    // Columns 0 to 3 get kArrowLeft and 4 to 7 kArrowRight, so an arrow drawn mirrored can be told
    // from one drawn as stored.
    writeTga(data("data/gfx/arrow_idle.tga"), Picture::generate(kArrowW, kArrowH, [](int x, int) {
                 return 0xFF000000u | (x < kArrowW / 2 ? kArrowLeft : kArrowRight);
             }));
    writeSolid("data/gfx/arrow_over.tga", kArrowW, kArrowH, kArrowOver);
    writeSolid("data/gfx/arrow_down.tga", kArrowW, kArrowH, kArrowDown);
    writeSolid("data/gfx/arrow_off.tga", kArrowW, kArrowH, kArrowOff);
    writeSolid("data/gfx/btnbg.tga", 4, 4, kButtonBackground);
    writeSolid("data/gfx/bar.tga", 4, 4, kBar);
    writeSolid("data/gfx/lcap.tga", 2, 8, kLeftCap);
    writeSolid("data/gfx/rcap.tga", 2, 8, kRightCap);
    writeSolid("data/gfx/knob.tga", kKnobW, kKnobH, kKnob);
    writeSolid("data/gfx/icon_idle.tga", 10, 10, kIconIdle);
    writeSolid("data/gfx/icon_warn.tga", kWarnW, kWarnH, kIconWarn);

    // btn and arrow use the same frame names i, o, d and x, so the same call of sequences() fits
    // both. blinker and icons spell out their own: blinker alternates two of the button pictures,
    // and icons has idle and warn instead of the four button states.
    writeFile(data("data/anims/widgets.anim.xml"),
              "<animations>\n"
              "<animation name=\"btn\"><frames><frame name=\"i\" file=\"btn_idle.tga\"/><frame name=\"o\" "
              "file=\"btn_over.tga\"/><frame name=\"d\" file=\"btn_down.tga\"/><frame name=\"x\" "
              "file=\"btn_off.tga\"/></frames>" +
                  sequences("i", "o", "d", "x") +
                  "</animation>\n"
                  "<animation name=\"arrow\"><frames><frame name=\"i\" file=\"arrow_idle.tga\"/><frame name=\"o\" "
                  "file=\"arrow_over.tga\"/><frame name=\"d\" file=\"arrow_down.tga\"/><frame name=\"x\" "
                  "file=\"arrow_off.tga\"/></frames>" +
                  sequences("i", "o", "d", "x") +
                  "</animation>\n"
                  "<animation name=\"blinker\"><frames><frame name=\"i\" file=\"btn_idle.tga\"/><frame name=\"d\" "
                  "file=\"btn_down.tga\"/></frames><sequences><sequence name=\"idle\" atend=\"loop\"><s name=\"i\" "
                  "delay=\"100\"/><s name=\"d\" delay=\"100\"/></sequence></sequences></animation>\n"
                  "<animation name=\"icons\"><frames><frame name=\"i\" file=\"icon_idle.tga\"/><frame name=\"w\" "
                  "file=\"icon_warn.tga\"/></frames><sequences><sequence name=\"idle\"><s name=\"i\" "
                  "delay=\"100\"/></sequence><sequence name=\"warn\"><s name=\"w\" "
                  "delay=\"100\"/></sequence></sequences></animation>\n"
                  "</animations>\n");

    writeStylesWith(std::string());
    writeScreens(kWidgetScreens, "data/gui/widgets.gui.xml");
}

void WidgetTest::writeStylesWith(const std::string& extraStyles)
{
    // Starts from a new copy of kStyleFile on each call, so extras of an earlier call are not
    // carried over.
    std::string styles = kStyleFile;
    // Inserting before the last closing tag keeps the new styles inside the root element. If
    // kStyleFile lacked that tag, insert would throw std::out_of_range.
    styles.insert(styles.rfind("</styles>"), std::string(kWidgetStyles) + extraStyles);
    writeStyles(styles);
}

void WidgetTest::loadTree()
{
    // The order matters because later files name what earlier walks load: animations name
    // pictures, and screens name animations.
    walk("data\\gfx\\");
    walk("data\\fonts\\");
    walk("data\\anims\\");
    walk("data\\gui\\");
}

std::string WidgetTest::loadFailure(const std::string& widgets)
{
    writeScreens("<gui><overlay type=\"GuiScreen\" name=\"Bad\">" + widgets + "</overlay></gui>",
                 "data/gui/bad.gui.xml");
    return messageOf([&] { walk("data\\gui\\"); });
}

bool WidgetTest::sendMouse(int code, int x, int y, bool leftHeld)
{
    const Vector2 at(static_cast<float>(x), static_cast<float>(y));
    // leftHeld is not derived from code, so the caller has to pass a pair that fits together.
    MouseEvent event(code, at, leftHeld, false, at);
    return gui()->handleEvent(nullptr, &event);
}

std::vector<int> WidgetTest::lit(int y, int x0, int x1, std::uint32_t colour) const
{
    std::vector<int> out;
    // Both ends are included and the match is exact, so a blended pixel does not count; x0 greater
    // than x1 gives an empty list.
    for (int x = x0; x <= x1; ++x)
        if (rgb(x, y) == colour) out.push_back(x);
    return out;
}

std::vector<int> WidgetTest::columns(std::initializer_list<std::pair<int, int>> spans)
{
    // Builds the list to compare with lit(). "AB" starting at column 395 with spacing 1 is {{395,
    // 398}, {400, 404}}, nine columns. Spans are neither sorted nor merged, so they must be given
    // from left to right without overlap to equal what lit() returns.
    std::vector<int> out;
    for (const auto& span : spans)
        for (int x = span.first; x <= span.second; ++x) out.push_back(x);
    return out;
}

}  // namespace vorl::testkit
