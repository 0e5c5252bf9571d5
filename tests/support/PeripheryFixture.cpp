#include "support/PeripheryFixture.h"

namespace vorl::testkit {

using namespace periphery_fixture;

// "lbl0": "mono" without letter spacing. "tbx": a text box over tb_bkg.tga
// framed by "brd". "sb": 8 x 5 arrows, the face framed by "brd", so the bar
// is 2 + 8 + 2 = 12 wide. "lst": three rows of "lbl" items.
const char* const PeripheryTest::kPeripheryStyles = R"(<styles>
  <style type="Label" name="lbl0"><font>mono</font><spacing>0</spacing></style>
  <style type="TextBox" name="tbx"><textLabel>lbl0</textLabel><border>brd</border>
    <pointer r="250" g="10" b="200"/><bkg>tb_bkg.tga</bkg></style>
  <style type="ScrollBar" name="sb"><face>sb_face.tga</face><bkg>sb_track.tga</bkg><arrUp>sb_up.tga</arrUp>
    <arrUpDown>sb_upd.tga</arrUpDown><arrDown>sb_dn.tga</arrDown><arrDownDown>sb_dnd.tga</arrDownDown><border>brd</border></style>
  <style type="ListBox" name="lst"><arrow>lb_arr.tga</arrow><arrowDown>lb_arrd.tga</arrowDown><textLabel>lbl</textLabel>
    <itemsPerPage>3</itemsPerPage><listbkg r="0" g="0" b="96"/><listborder r="200" g="200" b="0"/>
    <border>brd</border><scrollbar>sb</scrollbar><bkg>lb_bkg.tga</bkg></style>
</styles>
)";

// Two 60 x 20 text boxes at (100, 100) and (100, 140); a list box with a
// 80 x 15 header at (300, 100) and four items; a combo box 80 wide at
// (500, 100) with six items (it grows to 2 + 3 x 7 + 2 = 25 high) and one
// at (500, 200) with two.
const char* const PeripheryTest::kFormsScreen = R"(<gui>
  <overlay type="GuiScreen" name="Forms" zorder="10">
    <widget type="TextBox" name="forms/name" x="100" y="100" width="60" height="20" style="tbx"/>
    <widget type="TextBox" name="forms/other" x="100" y="140" width="60" height="20" style="tbx"><text>B</text></widget>
    <widget type="ListBox" name="forms/list" x="300" y="100" width="80" height="15" style="lst">
      <text>A</text><text>B</text><text>AB</text><text>BA</text></widget>
    <widget type="ComboBox" name="forms/combo" x="500" y="100" width="80" style="lst">
      <text>A</text><text>B</text><text>AB</text><text>BA</text><text>AA</text><text>BB</text></widget>
    <widget type="ComboBox" name="forms/short" x="500" y="200" width="80" style="lst"><text>A</text><text>B</text></widget>
  </overlay>
</gui>
)";

void PeripheryTest::writePeripheryTree()
{
    writeFixtureTree();
    writeFont("data/fonts", R"(<char id="65" x="0" y="0" width="4" height="7"/>
  <char id="66" x="4" y="0" width="5" height="7"/>
  <char id="97" x="0" y="0" width="4" height="7"/>
  <char id="98" x="4" y="0" width="5" height="7"/>
  <char id="32" x="9" y="0" width="3" height="7"/>)");
    const struct {
        const char* file;
        int w, h;
        std::uint32_t colour;
    } pictures[] = {
        {"tb_bkg", 8, 8, kBoxBackground}, {"sb_track", 4, 4, kTrack},
        {"sb_face", 4, 4, kFace},         {"sb_up", 8, 5, kUp},
        {"sb_upd", 8, 5, kUpDown},        {"sb_dn", 8, 5, kDown},
        {"sb_dnd", 8, 5, kDownDown},      {"lb_bkg", 4, 4, kListHeader},
        {"lb_arr", 6, 6, kArrow},         {"lb_arrd", 6, 6, kArrowDown},
    };
    for (const auto& p : pictures) writeSolid(std::string("data/gfx/") + p.file + ".tga", p.w, p.h, p.colour);
    writeStyles(kPeripheryStyles, "data/gui/zperiphery.sty.xml");
    writeScreens(kFormsScreen, "data/gui/forms.gui.xml");
}

}  // namespace vorl::testkit
