#pragma once
// The GUI fixture with the interactive widgets: button pictures and their
// animation, coloured fonts for the text button's states, the styles of
// buttons, sliders and dialogs, and a screen holding one widget of each kind.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/GuiFixture.h"

namespace vorl::testkit {

namespace widget_fixture {
// Pictures of the "btn" animation's sequences (idle, over, down, disabled).
constexpr std::uint32_t kIdle = 0xB00000, kOver = 0x00B000, kDown = 0x0000B0, kDisabled = 0x707070;
constexpr int kButtonW = 20, kButtonH = 10;  // idle, down and disabled
constexpr int kOverW = 22, kOverH = 12;      // over is larger
// "arrow": idle 8 x 6, its left half kArrowLeft, its right half kArrowRight;
// over, down and disabled solid.
constexpr std::uint32_t kArrowLeft = 0xA0A000, kArrowRight = 0x00A0A0, kArrowOver = 0x30F030, kArrowDown = 0x3030F0,
                        kArrowOff = 0x505050;
constexpr int kArrowW = 8, kArrowH = 6;
// The Button style "btn": background tiled, "brd" released, "brd2" (every
// piece b_br.tga, yellow) pressed.
constexpr std::uint32_t kButtonBackground = 0x305070;  // btnbg.tga, 4 x 4
// The Slider style "sld".
constexpr std::uint32_t kBar = 0x404040;       // bar.tga 4 x 4
constexpr std::uint32_t kLeftCap = 0x8080FF;   // lcap.tga 2 x 8
constexpr std::uint32_t kRightCap = 0xFF80FF;  // rcap.tga 2 x 8
constexpr std::uint32_t kKnob = 0xFFA500;      // knob.tga 6 x 10
constexpr int kKnobW = 6, kKnobH = 10;
// "blinker": its "idle" loops btn_idle and btn_down, 100 ms each.
// The dialog icons of animation "icons": idle 10 x 10, "warn" 24 x 40.
constexpr std::uint32_t kIconIdle = 0x602060, kIconWarn = 0xE0E000;
constexpr int kWarnW = 24, kWarnH = 40;
// The fonts of the text button style "tbtn": idle "mono" (white), over
// "green", down "blue", disabled "grey"; the same glyphs as "mono".
constexpr std::uint32_t kGreenGlyph = 0x00FF00, kBlueGlyph = 0x0000FF, kGreyGlyph = 0x909090;
}  // namespace widget_fixture

class WidgetTest : public GuiTest {
protected:
    // The GUI fixture's tree plus the widget data; "mono" also has glyphs
    // for "O" (4), "K" (5), "<" (1), "&" (2), "\"" (3) and "'" (2).
    void writeWidgetTree();
    // The fixture's styles plus extra "style" elements (appended last).
    void writeStylesWith(const std::string& extraStyles);
    // The walks of the game's start-up in their order: pictures, fonts,
    // animations, screens and styles.
    void loadTree();

    // The message with which walking data/gui refuses a screen "Bad" that
    // holds these widget elements (its file replaces data/gui/bad.gui.xml);
    // "<no exception>" when it loads.
    std::string loadFailure(const std::string& widgets);

    // Mouse events handed straight to the GUI manager, as the input manager
    // makes them (a press holds the left button, a release does not).
    bool sendMouse(int code, int x, int y, bool leftHeld);

    // The widget of that name and class; a test failure when there is none.
    template <class T>
    T* widget(const std::string& name)
    {
        auto* w = dynamic_cast<T*>(gui()->getWidget(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Every column of row y between x0 and x1 painted in colour.
    std::vector<int> lit(int y, int x0, int x1, std::uint32_t colour = gui_fixture::kGlyph) const;
    // The columns of the spans, each span inclusive.
    static std::vector<int> columns(std::initializer_list<std::pair<int, int>> spans);

    // "Widgets" (z 10): see the .cpp for its widgets and places.
    static const char* const kWidgetScreens;
    static const char* const kWidgetStyles;
};

}  // namespace vorl::testkit
