#pragma once
// The GUI fixture with the entry and list widgets: pictures and styles for
// a text box, a scroll bar and list and combo boxes, and the screen "Forms"
// that holds two text boxes, a list box and two combo boxes.
#include <cstdint>

#include "support/GuiFixture.h"

namespace vorl::testkit {

namespace periphery_fixture {
constexpr std::uint32_t kBoxBackground = 0x304050;           // tb_bkg.tga, 8 x 8
constexpr std::uint32_t kCaret = 0xFA0AC8;                   // "tbx" pointer (250, 10, 200)
constexpr std::uint32_t kTrack = 0x406080;                   // sb_track.tga, 4 x 4
constexpr std::uint32_t kFace = 0xC0C0C0;                    // sb_face.tga, 4 x 4
constexpr std::uint32_t kUp = 0x00A000, kUpDown = 0x00FF80;  // 8 x 5 arrows
constexpr std::uint32_t kDown = 0xA00000, kDownDown = 0xFF8000;
constexpr std::uint32_t kListHeader = 0x503020;                    // lb_bkg.tga, 4 x 4
constexpr std::uint32_t kArrow = 0x2080FF, kArrowDown = 0xFF2080;  // 6 x 6
constexpr std::uint32_t kListBackground = 0x000060;                // "lst" listbkg (0, 0, 96)
constexpr std::uint32_t kListBorder = 0xC8C800;                    // "lst" listborder (200, 200, 0)
constexpr int kItemsPerPage = 3;
}  // namespace periphery_fixture

class PeripheryTest : public GuiTest {
protected:
    // The GUI fixture tree, the font with lower-case "a" and "b" as wide as
    // "A" and "B", the pictures above and the styles "lbl0" (spacing 0),
    // "tbx", "sb" and "lst" (in zperiphery.sty.xml, after the fixture's
    // styles), and the screen "Forms" (forms.gui.xml).
    void writePeripheryTree();

    static const char* const kPeripheryStyles;
    static const char* const kFormsScreen;
};

}  // namespace vorl::testkit
