// The key table, joystick thresholds and the scripted input seen through
// KInputDevices.
#include <set>

#include "PlatformTestSupport.h"
#include "platform/KInputDevices.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

// Builds the expected names by rule: 10 names, f1 to f12 from index 10, three names from 22,
// letters from 25, digits from 51, keypad digits from 61, 16 names from 71 and oem2 to oem7 from
// 87, which makes 93. The spelling "substract" is part of the table and has to stay as it is.
std::vector<std::string> keyTableInIndexOrder()
{
    std::vector<std::string> names = {"left",   "up",     "down",   "right",    "space",
                                      "lshift", "rshift", "return", "rcontrol", "lcontrol"};
    for (int i = 1; i <= 12; ++i) names.push_back("f" + std::to_string(i));
    for (const char* n : {"back", "tab", "escape"}) names.push_back(n);
    for (char c = 'a'; c <= 'z'; ++c) names.push_back(std::string(1, c));
    for (char c = '0'; c <= '9'; ++c) names.push_back(std::string(1, c));
    for (int i = 0; i <= 9; ++i) names.push_back("num" + std::to_string(i));
    for (const char* n : {"multiply", "add", "substract", "decimal", "divide", "clear", "menu", "lwin", "rwin",
                          "numlock", "scroll", "oem1", "oemplus", "comma", "minus", "period"})
        names.push_back(n);
    for (int i = 2; i <= 7; ++i) names.push_back("oem" + std::to_string(i));
    return names;
}

TEST(KeyTable, NamesAndIndicesAgree)
{
    const std::vector<std::string> expected = keyTableInIndexOrder();
    // Fatal on purpose: the loop below reads expected up to index 92.
    ASSERT_EQ(expected.size(), 93u);
    for (int i = 0; i < 93; ++i) {
        EXPECT_EQ(plat::kKeyNames[i], expected[i]) << i;
        // Looking the name up again must lead back to the same index, which also rules out
        // duplicate names.
        EXPECT_EQ(plat::keyIndex(expected[i]), i);
    }
    // Fixed pairs at the borders of the groups, written by hand so that a slip in the builder
    // above cannot confirm itself. Note that the right Control key comes before the left one.
    const std::pair<const char*, int> spots[] = {{"left", 0},    {"rcontrol", 8}, {"lcontrol", 9}, {"back", 22},
                                                 {"escape", 24}, {"a", 25},       {"z", 50},       {"0", 51},
                                                 {"9", 60},      {"num0", 61},    {"num9", 70},    {"clear", 76},
                                                 {"menu", 77},   {"oem1", 82},    {"oem7", 92}};
    for (const auto& [name, index] : spots) EXPECT_EQ(plat::keyIndex(name), index) << name;
    // Names must match exactly: a capital letter fails, as do numbers just past a group's end and
    // the usual spelling "subtract".
    for (const char* unknown : {"", "Left", "delete", "f13", "num10", "oem8", "subtract"})
        EXPECT_EQ(plat::keyIndex(unknown), -1) << unknown;
}

TEST(KeyTable, EveryKeyHasItsOwnScancodes)
{
    ensurePlatform();
    // Collects the scancodes of all keys. Inserting one that is already there returns false, so
    // two table keys sharing a physical key are caught.
    std::set<int> seen;
    for (int i = 0; i < 93; ++i) {
        const std::vector<int> codes = plat::test::keyScancodes(i);
        EXPECT_FALSE(codes.empty()) << plat::kKeyNames[i];
        for (int c : codes) {
            EXPECT_GT(c, 0) << plat::kKeyNames[i];
            EXPECT_TRUE(seen.insert(c).second) << plat::kKeyNames[i] << " shares scancode " << c;
        }
    }
    // Indices just outside 0..92 give an empty list.
    EXPECT_TRUE(plat::test::keyScancodes(93).empty());
    EXPECT_TRUE(plat::test::keyScancodes(-1).empty());

    // Scancodes are USB usage numbers; the default layout here is US. SDL
    // orders the digit row and the keypad 1..9 then 0.
    // clang-format off
    const std::pair<int, std::vector<int>> fixed[] = {
        {0, {80}},       // left arrow
        {7, {40, 88}},   // Return and keypad Enter
        {8, {228}},      // right Control
        {9, {224}},      // left Control
        {25, {4}},       // a
        {50, {29}},      // z
        {51, {39}},      // 0
        {52, {30}},      // 1
        {60, {38}},      // 9
        {61, {98}},      // keypad 0
        {62, {89}},      // keypad 1
        {70, {97}},      // keypad 9
        {77, {226, 230}},  // both Alt keys
        {82, {51}},      // ;
        {92, {52}},      // '
    };
    // clang-format on
    for (const auto& [index, codes] : fixed)
        EXPECT_EQ(plat::test::keyScancodes(index), codes) << plat::kKeyNames[index];
}

TEST(KeyTable, TheKeypadsNumbersCountOnlyWithNumLock)
{
    ensurePlatform();
    // Scancodes: keypad 0 98, 5 93, 8 96, decimal 99, the keypad's other
    // decimal 220, Clear 156, the main row's period 55.
    struct Case {
        // The table name asked about, the scancodes held down, and the expected answer with Num
        // Lock on and off.
        const char* key;
        std::vector<int> held;
        bool withNumLock, withoutNumLock;
    };
    // clang-format off
    const Case cases[] = {
        {"num0", {98}, true, false},
        {"num8", {96}, true, false},
        {"decimal", {99}, true, false},
        {"decimal", {220}, true, false},
        {"clear", {93}, false, true},   // keypad 5 without Num Lock
        {"clear", {156}, true, true},
        {"period", {55}, true, true},
        {"multiply", {85}, true, true},  // the operators do not depend on it
        {"num5", {}, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        const int key = plat::keyIndex(c.key);
        // The held keys and Num Lock are passed in, so the rule is checked without a keyboard.
        // Keypad 5 counts as "clear" only while Num Lock is off, whereas the separate Clear key
        // counts either way.
        EXPECT_EQ(plat::test::keyHeldWith(key, c.held, true), c.withNumLock) << c.key;
        EXPECT_EQ(plat::test::keyHeldWith(key, c.held, false), c.withoutNumLock) << c.key;
    }
}

TEST(Joystick, AxisThresholds)
{
    // The raw value is the SDL value plus 32768, which gives 0 to 65535. Up and left need a raw
    // value of at most 10, down and right one above 65500; everything between counts as centred.
    // The cases stand on both sides of each limit.
    struct Case {
        int sdlX, sdlY;
        bool up, down, left, right;
    };
    // clang-format off
    const Case cases[] = {
        {0, -32768, true, false, false, false},    // raw 0
        {0, -32758, true, false, false, false},    // raw 10
        {0, -32757, false, false, false, false},   // raw 11
        {0, 0, false, false, false, false},
        {0, 32732, false, false, false, false},    // raw 65500
        {0, 32733, false, true, false, false},     // raw 65501
        {0, 32767, false, true, false, false},
        {-32768, 0, false, false, true, false},
        {-32757, 0, false, false, false, false},
        {32733, 0, false, false, false, true},
        {32732, 0, false, false, false, false},
        {-32768, 32767, false, true, true, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each direction is compared alone, because the two axes are independent: the last case
        // holds left and down together.
        const plat::test::StickDirections d = plat::test::stickDirections(c.sdlX, c.sdlY);
        EXPECT_EQ(d.up, c.up) << c.sdlX << "," << c.sdlY;
        EXPECT_EQ(d.down, c.down) << c.sdlX << "," << c.sdlY;
        EXPECT_EQ(d.left, c.left) << c.sdlX << "," << c.sdlY;
        EXPECT_EQ(d.right, c.right) << c.sdlX << "," << c.sdlY;
    }
}

TEST(ScriptedInput, JoysticksReportOnlyOnceCaptured)
{
    ensurePlatform();
    plat::test::setJoystick(1, true);
    // Axes are given as raw values here: 0 is fully left and 65535 fully down.
    plat::test::setJoystickAxes(1, 0, 65535);
    // 0x5 sets bits 0 and 2, so the first and third buttons are held and the second is not.
    plat::test::setJoystickButtons(1, 0x5);
    // Not captured yet: nothing is held.
    EXPECT_FALSE(KInputDevices::isJoystickLeft(1));
    EXPECT_FALSE(KInputDevices::isJoystickButtonDown(1, 1));

    // Only joystick 1 was connected, so capturing its neighbours on either side fails.
    EXPECT_FALSE(KInputDevices::captureJoystick(0));
    EXPECT_TRUE(KInputDevices::captureJoystick(1));
    EXPECT_FALSE(KInputDevices::captureJoystick(2));
    EXPECT_TRUE(KInputDevices::isJoystickLeft(1));
    EXPECT_TRUE(KInputDevices::isJoystickDown(1));
    EXPECT_FALSE(KInputDevices::isJoystickUp(1));
    EXPECT_FALSE(KInputDevices::isJoystickRight(1));
    // The button argument is a mask with one bit per button, not a button number.
    EXPECT_TRUE(KInputDevices::isJoystickButtonDown(1, 1u << 0));
    EXPECT_FALSE(KInputDevices::isJoystickButtonDown(1, 1u << 1));
    EXPECT_TRUE(KInputDevices::isJoystickButtonDown(1, 1u << 2));
    EXPECT_FALSE(KInputDevices::isJoystickButtonDown(0, 1u << 0));
    EXPECT_FALSE(KInputDevices::isJoystickLeft(0));

    plat::test::releaseAllInput();
    EXPECT_FALSE(KInputDevices::isJoystickLeft(1));
    // With all 32 bits asked for, a single button still held would show.
    EXPECT_FALSE(KInputDevices::isJoystickButtonDown(1, 0xFFFFFFFFu));
    // Scripted input is shared between tests, so it is cleared before the next one.
    plat::test::reset();
}

TEST(ScriptedInput, KeysButtonsAndSixteenBitMouse)
{
    ensurePlatform();
    plat::test::setKey(24, true);
    // The last table index is 92; 93 must neither be stored nor read back as held.
    plat::test::setKey(93, true);  // ignored
    // The first argument picks the button, false being the right one; the second says that it is
    // down.
    plat::test::setMouseButton(false, true);
    EXPECT_TRUE(KInputDevices::isKeyDown(24));
    EXPECT_FALSE(KInputDevices::isKeyDown(25));
    EXPECT_FALSE(KInputDevices::isKeyDown(93));
    EXPECT_FALSE(KInputDevices::isKeyDown(-1));
    EXPECT_TRUE(KInputDevices::isRightButtonDown());
    EXPECT_FALSE(KInputDevices::isLeftButtonDown());

    // clang-format off
    const std::pair<int, int> positions[][2] = {
        {{400, 300}, {400, 300}}, {{-20, -1}, {-20, -1}}, {{40000, -40000}, {-25536, 25536}},
        {{65535, 32768}, {-1, -32768}},
    };
    // clang-format on
    for (const auto& p : positions) {
        plat::test::setMouse(p[0].first, p[0].second);
        EXPECT_EQ(KInputDevices::getMouseX(), p[1].first);
        EXPECT_EQ(KInputDevices::getMouseY(), p[1].second);
    }

    plat::test::releaseAllInput();
    EXPECT_FALSE(KInputDevices::isKeyDown(24));
    EXPECT_FALSE(KInputDevices::isRightButtonDown());
    plat::test::reset();
    // Back on the devices: the dummy driver has nothing held.
    EXPECT_FALSE(KInputDevices::isKeyDown(24));
    // Nothing is compared here; hiding a cursor that is already hidden just has to return
    // normally.
    KInputDevices::hideCursor();
    KInputDevices::hideCursor();
}

}  // namespace
