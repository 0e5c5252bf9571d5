/*
 * Writes a small GUI data tree, loads it by folder walks, then drives it with scripted mouse and
 * keys and records the events that come out. The tree must be written before loadTree walks it,
 * and loadTree must run before show, which looks a holder up by name. Each input helper changes
 * the scripted device and then runs one frame, so its effect can be checked as soon as it returns.
 * The recorders append to plain lists in the order heard, for tests to compare.
 */
#include "support/GuiFixture.h"

#include "Headless.h"
#include "Platform.h"
#include "gui/Widget.h"
#include "support/MediaFiles.h"

namespace vorl::testkit {

using namespace gui_fixture;

// "lbl": the font "mono" with one pixel after each glyph. "brd": eight 2 x 2
// pictures. "win": a window over wbg.tga with a 10-pixel header.
const char* const GuiTest::kStyleFile = R"(<styles>
  <style type="Label" name="lbl"><font>mono</font><spacing>1</spacing></style>
  <style type="Border" name="brd">
    <corners><topLeft>b_tl.tga</topLeft><topRight>b_tr.tga</topRight><bottomLeft>b_bl.tga</bottomLeft><bottomRight>b_br.tga</bottomRight></corners>
    <sides><left>b_l.tga</left><right>b_r.tga</right><top>b_t.tga</top><bottom>b_b.tga</bottom></sides>
  </style>
  <style type="Window" name="win"><titleBkg>hdr.tga</titleBkg><titleLabel>lbl</titleLabel><bkg>wbg.tga</bkg><border>brd</border></style>
</styles>
)";

// "Main" (z 10): the background at (0, 0), a centred label on x = 400 and a
// text area 20 pixels wide at (100, 300). "Above" (z 30) at (20, 20) over
// Main's background. "Panel" (z 20): a 200 x 120 window at (300, 200) titled
// "AB", a label at (0, 0) of its client area.
const char* const GuiTest::kScreenFile = R"(<gui>
  <overlay type="GuiScreen" name="Main" zorder="10" background="bg.tga">
    <widget type="Label" name="main/title" x="400" y="20" style="lbl" align="center"><text>AB BA</text></widget>
    <widget type="TextArea" name="main/text" x="100" y="300" width="20" style="lbl"><text>A B AB BA</text></widget>
    <widget type="Bogus" name="main/none"/>
  </overlay>
  <overlay type="GuiScreen" name="Above" x="20" y="20" zorder="30" background="over.tga"/>
  <overlay type="Window" name="Panel" x="300" y="200" width="200" height="120" zorder="20" style="win"><text>AB</text>
    <widget type="Label" name="panel/label" style="lbl"><text>BA</text></widget>
  </overlay>
</gui>
)";

// The alpha byte is forced to 0xFF here, so callers pass plain 0xRRGGBB: 0x0A141E is stored as
// 0xFF0A141E.
void GuiTest::writeSolid(const std::string& relative, int w, int h, std::uint32_t rgb)
{
    writeTga(data(relative), Picture(w, h, 0xFF000000u | rgb));
}

// The picture stays 12 x 7 whatever chars holds, so replacement elements must keep their
// rectangles inside it.
void GuiTest::writeFont(const std::string& folder, const std::string& chars)
{
    // Columns 0-8 white, 9-11 transparent.
    Picture picture = Picture::generate(12, 7, [](int x, int) { return x < 9 ? 0xFFFFFFFFu : 0x00000000u; });
    writeTga(data(folder + "/mono.font.tga"), picture);
    // The ids are character codes: 65 is "A" in columns 0-3, 66 is "B" in columns 4-8, 32 is the
    // space in the transparent columns 9-11.
    const std::string glyphs = !chars.empty() ? chars : R"(<char id="65" x="0" y="0" width="4" height="7"/>
  <char id="66" x="4" y="0" width="5" height="7"/>
  <char id="32" x="9" y="0" width="3" height="7"/>)";
    writeFile(data(folder + "/mono.font.xml"), "<font name=\"mono\">\n  " + glyphs + "\n</font>\n");
}

// A test wanting other styles or screens calls writeStyles or writeScreens after this and before
// loadTree; their default paths are the ones used here.
void GuiTest::writeFixtureTree()
{
    writeSolid("data/gfx/bg.tga", 64, 48, kScreenBackground);
    writeSolid("data/gfx/over.tga", 20, 20, kOverBackground);
    writeSolid("data/gfx/wbg.tga", 16, 16, kWindowBackground);
    writeSolid("data/gfx/hdr.tga", 8, 10, kHeader);
    // These names must match the file names in the "brd" style, which the loop completes: "b_tl"
    // becomes data/gfx/b_tl.tga.
    const std::pair<const char*, std::uint32_t> border[] = {
        {"b_tl", kTopLeft}, {"b_tr", kTopRight}, {"b_bl", kBottomLeft}, {"b_br", kBottomRight},
        {"b_l", kLeft},     {"b_r", kRight},     {"b_t", kTop},         {"b_b", kBottom},
    };
    for (const auto& b : border) writeSolid(std::string("data/gfx/") + b.first + ".tga", 2, 2, b.second);
    writeFont();
    writeStyles(kStyleFile);
    writeScreens(kScreenFile);
}

void GuiTest::writeStyles(const std::string& xml, const std::string& file) { writeFile(data(file), xml); }

void GuiTest::writeScreens(const std::string& xml, const std::string& file) { writeFile(data(file), xml); }

// Pictures and fonts are walked ahead of the gui folder, whose styles and screens refer to them by
// name.
void GuiTest::loadTree()
{
    walk("data\\gfx\\");
    walk("data\\fonts\\");
    walk("data\\gui\\");
}

void GuiTest::show(const std::string& holder)
{
    WidgetHolder* h = gui()->getHolder(holder);
    // A failed ASSERT returns from this function only, so the calling test carries on with nothing
    // shown.
    ASSERT_NE(h, nullptr) << holder;
    h->show();
}

void GuiTest::TearDown()
{
    // The frame is saved before the base teardown runs, and only if one was captured. Suite and
    // test name together keep the files of different tests apart.
    if (::testing::Test::HasFailure() && !plat::test::lastFrame().empty()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        plat::test::saveFramePng(failureFolder() + "/" + info->test_suite_name() + "." + info->name() + ".png");
    }
    SceneTest::TearDown();
}

void GuiTest::pointerTo(int x, int y)
{
    plat::test::setMouse(x, y);
    frame();
}

// The button stays down over later frames until releaseLeft, so a drag is pressLeft, some
// pointerTo calls, then releaseLeft.
void GuiTest::pressLeft()
{
    plat::test::setMouseButton(true, true);
    frame();
}

void GuiTest::releaseLeft()
{
    plat::test::setMouseButton(true, false);
    frame();
}

// Takes three frames: the pointer arrives first, so the press already finds it over the target.
void GuiTest::click(int x, int y)
{
    pointerTo(x, y);
    pressLeft();
    releaseLeft();
}

void GuiTest::pressKey(const std::string& name)
{
    plat::test::setKey(plat::keyIndex(name), true);
    frame();
}

void GuiTest::releaseKey(const std::string& name)
{
    plat::test::setKey(plat::keyIndex(name), false);
    frame();
}

// A sender that is null or no Widget is written down as "?" instead of being dropped, so the count
// of events stays right.
bool GuiRecorder::handleEvent(EventSender* sender, Event* event)
{
    const auto* widget = dynamic_cast<Widget*>(sender);
    heard.emplace_back(widget != nullptr ? widget->name() : std::string("?"), event->getCode());
    return true;
}

EngineInput::EngineInput() : keys_(*this), mice_(*this)
{
    keys_.init();
    mice_.init();
}

// Members go in reverse order of declaration, so both listeners are destroyed before the heard
// list they write to.
EngineInput::~EngineInput() = default;

EngineInput::Keys::Keys(EngineInput& o) : KeyListener(0x7fffffff), owner(o) {}

bool EngineInput::Keys::handleEvent(EventSender*, Event* e)
{
    // The cast is unchecked: it relies on this listener being given key events only.
    const auto* key = static_cast<KeyEvent*>(e);
    owner.heard.push_back("key:" + std::string(plat::kKeyNames[key->getKey()]) + ":" + std::to_string(e->getCode()));
    return true;
}

EngineInput::Mice::Mice(EngineInput& o) : MouseListener(0x7fffffff), owner(o) {}

bool EngineInput::Mice::handleEvent(EventSender*, Event* e)
{
    owner.heard.push_back("mouse:" + std::to_string(e->getCode()));
    return true;
}

// Fractions are cut off, not rounded: an edge at 300.9 prints as 300.
std::string area(const Rect& r)
{
    auto n = [](float v) { return std::to_string(static_cast<int>(v)); };
    return n(r.left) + "," + n(r.top) + "," + n(r.right) + "," + n(r.bottom);
}

}  // namespace vorl::testkit
