#pragma once
// The GUI as the game runs it, headless: a small data tree written by the
// test (one bitmap font made at run time, a style file, a screen file and
// solid-colour pictures), walked as the game walks its folders; scripted
// mouse and keys through the real input road; pixel probes on the captured
// frame; a GUI listener that writes down what it hears.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/events/EventListener.h"
#include "gui/GuiListener.h"
#include "gui/GuiManager.h"
#include "support/SceneFixture.h"

namespace vorl::testkit {

// The fixture tree's colours (0xRRGGBB) and sizes.
namespace gui_fixture {
constexpr std::uint32_t kScreenBackground = 0x0A141E;  // bg.tga, 64 x 48
constexpr std::uint32_t kOverBackground = 0xC86432;    // over.tga, 20 x 20
constexpr std::uint32_t kWindowBackground = 0x28323C;  // wbg.tga, 16 x 16
constexpr std::uint32_t kHeader = 0x000080;            // hdr.tga, 8 x 10
constexpr std::uint32_t kTopLeft = 0xFF0000, kTopRight = 0x00FF00, kBottomLeft = 0x0000FF,
                        kBottomRight = 0xFFFF00;                                                   // 2 x 2 corners
constexpr std::uint32_t kLeft = 0xFF00FF, kRight = 0x00FFFF, kTop = 0x800000, kBottom = 0x008000;  // 2 x 2 sides
constexpr std::uint32_t kGlyph = 0xFFFFFF;  // every glyph of "mono" is white
constexpr std::uint32_t kClear = 0x000000;
// "mono": "A" 4 wide, "B" 5 wide, the space 3 wide (transparent), all 7 high.
constexpr int kFontHeight = 7;
}  // namespace gui_fixture

class GuiTest : public SceneTest {
protected:
    // Solid picture of w x h (0xRRGGBB, opaque) at a path below the program
    // folder ("data/gfx/a.tga").
    void writeSolid(const std::string& relative, int w, int h, std::uint32_t rgb);
    // The font "mono" (mono.font.xml and mono.font.tga) in folder; chars may
    // replace the "char" elements.
    void writeFont(const std::string& folder = "data/fonts", const std::string& chars = std::string());
    // The pictures, the font, the style file (styles "lbl", "brd", "win") and
    // the screen file (screens "Main", "Above", "Panel"; see the .cpp).
    void writeFixtureTree();
    // Replace the fixture's style or screen file.
    void writeStyles(const std::string& xml, const std::string& file = "data/gui/test.sty.xml");
    void writeScreens(const std::string& xml, const std::string& file = "data/gui/test.gui.xml");
    // The walks of the game's start-up that matter here: pictures, fonts,
    // screens and styles.
    void loadTree();

    GuiManager* gui() { return Singleton<GuiManager>::instance(); }
    // Shows a holder by name (fails the test when it is missing).
    void show(const std::string& holder);
    // 0xRRGGBB of the last captured frame.
    std::uint32_t rgb(int x, int y) const { return pixel(x, y) & 0xFFFFFFu; }
    // Saves the last frame beside the other failures when a test failed.
    void TearDown() override;

    // Scripted input, one frame per action.
    void pointerTo(int x, int y);
    void pressLeft();
    void releaseLeft();
    void click(int x, int y);
    void pressKey(const std::string& name);
    void releaseKey(const std::string& name);

    static const char* const kStyleFile;
    static const char* const kScreenFile;
};

// Writes down (sender's name, code) of every GUI event it hears.
// What a recorder heard: (sender widget's name, GUI event code), in order.
using Heard = std::vector<std::pair<std::string, int>>;

class GuiRecorder : public GuiListener {
public:
    explicit GuiRecorder(int mask = 0) : GuiListener(mask) {}
    bool handleEvent(EventSender* sender, Event* event) override;
    Heard heard;
};

// "left,top,right,bottom" in whole pixels, for messages and comparisons.
std::string area(const Rect& r);

// The Engine's own key and mouse lists: what no screen handled.
class EngineInput {
public:
    EngineInput();
    ~EngineInput();
    std::vector<std::string> heard;  // "key:NAME:CODE", "mouse:CODE"

private:
    class Keys : public KeyListener {
    public:
        explicit Keys(EngineInput& owner);
        bool handleEvent(EventSender*, Event* e) override;
        EngineInput& owner;
    };
    class Mice : public MouseListener {
    public:
        explicit Mice(EngineInput& owner);
        bool handleEvent(EventSender*, Event* e) override;
        EngineInput& owner;
    };
    Keys keys_;
    Mice mice_;
};

}  // namespace vorl::testkit
