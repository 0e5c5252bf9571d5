#include "KInputDevices.h"

#include "Headless.h"
#include "Internal.h"

#include <algorithm>

namespace {

// Rows run from 0 to 92. The callers of scancodesFor and keyRowHeld check this bound first.
constexpr int kKeyCount = 93;
constexpr std::size_t kMaxScancodes = 4;

// The scancodes that answer for one key row. Positions follow the US layout,
// as the Windows OEM key names do; letters and digits follow the current
// layout, as Windows' VK_A..VK_Z and VK_0..VK_9 do.
struct KeyScancodes {
    SDL_Scancode codes[kMaxScancodes];
    // Entries from count onwards are zero, which is SDL_SCANCODE_UNKNOWN, so loops must stop at
    // count.
    std::size_t count;
};

SDL_Scancode byLayout(SDL_Keycode key, SDL_Scancode usPosition)
{
    const SDL_Scancode s = SDL_GetScancodeFromKey(key);
    return s == SDL_SCANCODE_UNKNOWN ? usPosition : s;
}

KeyScancodes scancodesFor(int index)
{
    KeyScancodes k{{}, 0};
    auto add = [&k](SDL_Scancode s) {
        if (k.count < kMaxScancodes) k.codes[k.count++] = s;
    };
    if (index >= 10 && index <= 21) {
        add(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (index - 10)));
    } else if (index >= 25 && index <= 50) {
        add(byLayout(SDLK_a + (index - 25), static_cast<SDL_Scancode>(SDL_SCANCODE_A + (index - 25))));
    } else if (index == 51) {
        add(byLayout(SDLK_0, SDL_SCANCODE_0));
    } else if (index >= 52 && index <= 60) {
        // SDL orders the digit row 1..9 then 0.
        add(byLayout(SDLK_1 + (index - 52), static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (index - 52))));
    } else if (index == 61) {
        add(SDL_SCANCODE_KP_0);
    } else if (index >= 62 && index <= 70) {
        add(static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (index - 62)));
    } else {
        switch (index) {
        case 0: add(SDL_SCANCODE_LEFT); break;
        case 1: add(SDL_SCANCODE_UP); break;
        case 2: add(SDL_SCANCODE_DOWN); break;
        case 3: add(SDL_SCANCODE_RIGHT); break;
        case 4: add(SDL_SCANCODE_SPACE); break;
        case 5: add(SDL_SCANCODE_LSHIFT); break;
        case 6: add(SDL_SCANCODE_RSHIFT); break;
        case 7:
            add(SDL_SCANCODE_RETURN);
            add(SDL_SCANCODE_KP_ENTER);
            break;
        case 8: add(SDL_SCANCODE_RCTRL); break;
        case 9: add(SDL_SCANCODE_LCTRL); break;
        case 22: add(SDL_SCANCODE_BACKSPACE); break;
        case 23: add(SDL_SCANCODE_TAB); break;
        case 24: add(SDL_SCANCODE_ESCAPE); break;
        case 71: add(SDL_SCANCODE_KP_MULTIPLY); break;
        case 72: add(SDL_SCANCODE_KP_PLUS); break;
        case 73: add(SDL_SCANCODE_KP_MINUS); break;
        case 74:
            add(SDL_SCANCODE_KP_PERIOD);
            add(SDL_SCANCODE_KP_DECIMAL);
            break;
        case 75: add(SDL_SCANCODE_KP_DIVIDE); break;
        case 76:
            add(SDL_SCANCODE_CLEAR);
            add(SDL_SCANCODE_KP_CLEAR);
            break;
        case 77:
            add(SDL_SCANCODE_LALT);
            add(SDL_SCANCODE_RALT);
            break;
        case 78: add(SDL_SCANCODE_LGUI); break;
        case 79: add(SDL_SCANCODE_RGUI); break;
        case 80: add(SDL_SCANCODE_NUMLOCKCLEAR); break;
        case 81: add(SDL_SCANCODE_SCROLLLOCK); break;
        case 82: add(SDL_SCANCODE_SEMICOLON); break;
        case 83: add(SDL_SCANCODE_EQUALS); break;
        case 84: add(SDL_SCANCODE_COMMA); break;
        case 85: add(SDL_SCANCODE_MINUS); break;
        case 86: add(SDL_SCANCODE_PERIOD); break;
        case 87: add(SDL_SCANCODE_SLASH); break;
        case 88: add(SDL_SCANCODE_GRAVE); break;
        case 89: add(SDL_SCANCODE_LEFTBRACKET); break;
        case 90: add(SDL_SCANCODE_BACKSLASH); break;
        case 91: add(SDL_SCANCODE_RIGHTBRACKET); break;
        case 92: add(SDL_SCANCODE_APOSTROPHE); break;
        default: break;
        }
    }
    return k;
}

// A layout lookup walks SDL's whole keymap, so every row's scancodes are
// kept until the keymap changes (a new window, a layout switch).
KeyScancodes g_rows[kKeyCount];
bool g_rowsKnown = false;

const KeyScancodes& rowScancodes(int index)
{
    if (!g_rowsKnown) {
        for (int i = 0; i < kKeyCount; ++i) g_rows[i] = scancodesFor(i);
        g_rowsKnown = true;
    }
    return g_rows[index];
}

// Whether key row keyIndex is held, by the scancodes held and Num Lock.
// Windows reports the keypad's digits and its decimal key only with Num Lock
// on: with it off they are the editing keys (Insert, End, Delete ...), which
// have no row here, and the keypad's 5 is the Clear key.
template <class Held>
bool keyRowHeld(int keyIndex, const Held& held, bool numLock)
{
    const bool keypadNumber = (keyIndex >= 61 && keyIndex <= 70) || keyIndex == 74;
    if (keypadNumber && !numLock) return false;
    if (keyIndex == 76 && !numLock && held(SDL_SCANCODE_KP_5)) return true;
    const KeyScancodes& k = rowScancodes(keyIndex);
    for (std::size_t i = 0; i < k.count; ++i)
        if (held(k.codes[i])) return true;
    return false;
}

// Presses that arrived since the last frame began, held or not by now.
Uint32 g_pressedButtons = 0;
bool g_pressedKeys[SDL_NUM_SCANCODES] = {};

// Where the pointer was when the left (0) or right (1) button went down
// since the frame began, in frame pixels; the first press of a frame counts.
struct PressSpot {
    bool noted = false;
    int x = 0;
    int y = 0;
};
PressSpot g_pressSpots[2];
// Scripted presses made between two frames, for the next one.
PressSpot g_nextPressSpots[2];

void notePressSpot(PressSpot& spot, int x, int y)
{
    if (!spot.noted) spot = PressSpot{true, x, y};
}

// Open SDL handles by slot, closed in closeJoysticks. A scripted capture sets g_captured without
// opening a handle, so the two arrays have to be checked separately.
SDL_Joystick* g_joysticks[2] = {nullptr, nullptr};
bool g_captured[2] = {false, false};

bool scripted() { return plat::detail::scriptedInput().active; }

// The range test comes first, so that g_captured is not read outside its two slots.
bool validJoystick(int n) { return n >= 0 && n < 2 && g_captured[n]; }

void realMouse(int& x, int& y, Uint32& buttons)
{
    int wx = 0, wy = 0;
    buttons = SDL_GetMouseState(&wx, &wy);
    SDL_Window* w = plat::detail::window();
    // While a button is held the pointer keeps counting outside the window,
    // so a drag that leaves it goes on (negative positions included). Inside
    // the window the window's own position is exact, and the desktop's is
    // not always fresh (X11 refreshes it from raw device motion, which
    // synthetic input does not make). The virtual drivers have no desktop
    // pointer to ask.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool virtualDriver = !driver || SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0;
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    const bool inside = wx >= 0 && wy >= 0 && wx < ww && wy < wh;
    if (w && !virtualDriver && !inside && (buttons & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK))) {
        int gx = 0, gy = 0, px = 0, py = 0;
        SDL_GetGlobalMouseState(&gx, &gy);
        SDL_GetWindowPosition(w, &px, &py);
        wx = gx - px;
        wy = gy - py;
    }
    plat::detail::windowToFrame(wx, wy, x, y);
}

// Shifts SDL's -32768..32767 to 0..65535, with the centre at 32768. The slot's handle must be
// open, which directions checks beforehand.
int realAxis(int n, int axis) { return SDL_JoystickGetAxis(g_joysticks[n], axis) + 32768; }

void directions(int n, bool& up, bool& down, bool& left, bool& right)
{
    up = down = left = right = false;
    if (!validJoystick(n)) return;
    int x = 32768, y = 32768;
    if (scripted()) {
        const auto& j = plat::detail::scriptedInput().joysticks[n];
        if (!j.present) return;
        x = j.x;
        y = j.y;
    } else {
        if (!g_joysticks[n]) return;
        x = realAxis(n, 0);
        y = realAxis(n, 1);
    }
    plat::detail::directionsFromKitAxes(x, y, up, down, left, right);
}

}  // namespace

namespace plat::detail {

void directionsFromKitAxes(int x, int y, bool& up, bool& down, bool& left, bool& right)
{
    up = y < 11;
    down = y > 65500;
    left = x < 11;
    right = x > 65500;
}

void closeJoysticks()
{
    for (int n = 0; n < 2; ++n) {
        if (g_joysticks[n]) SDL_JoystickClose(g_joysticks[n]);
        g_joysticks[n] = nullptr;
        g_captured[n] = false;
    }
}

void updateJoysticks()
{
    // Joystick events are switched off, so SDL does not update them itself.
    if (g_joysticks[0] || g_joysticks[1]) SDL_JoystickUpdate();
}

void forgetKeymap() { g_rowsKnown = false; }

void notePress(const SDL_Event& e)
{
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        g_pressedButtons |= SDL_BUTTON(e.button.button);
        if (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT) {
            int x = 0, y = 0;
            windowToFrame(e.button.x, e.button.y, x, y);
            notePressSpot(g_pressSpots[e.button.button == SDL_BUTTON_LEFT ? 0 : 1], x, y);
        }
    } else if (e.type == SDL_KEYDOWN) {
        const SDL_Scancode s = e.key.keysym.scancode;
        if (s > SDL_SCANCODE_UNKNOWN && s < SDL_NUM_SCANCODES) g_pressedKeys[s] = true;
    }
}

void setScriptedButton(bool left, bool down, bool betweenFrames)
{
    ScriptedInput& in = scriptedInput();
    bool& held = left ? in.left : in.right;
    PressSpot& spot = (betweenFrames ? g_nextPressSpots : g_pressSpots)[left ? 0 : 1];
    if (down && !held) notePressSpot(spot, in.mouseX, in.mouseY);
    // The scripted devices hold no press for a frame: one let go before the
    // frame reads it is not seen, and neither is where it was.
    if (!down && held) spot = PressSpot{};
    held = down;
}

void forgetPresses()
{
    g_pressedButtons = 0;
    std::fill(std::begin(g_pressedKeys), std::end(g_pressedKeys), false);
    for (int b = 0; b < 2; ++b) {
        g_pressSpots[b] = g_nextPressSpots[b];
        g_nextPressSpots[b] = PressSpot{};
    }
}

void clearPresses()
{
    forgetPresses();
    std::fill(std::begin(g_pressSpots), std::end(g_pressSpots), PressSpot{});
}

}  // namespace plat::detail

namespace plat::test {

std::vector<int> keyScancodes(int keyIndex)
{
    std::vector<int> out;
    if (keyIndex < 0 || keyIndex >= kKeyCount) return out;
    const KeyScancodes k = scancodesFor(keyIndex);
    for (std::size_t i = 0; i < k.count; ++i) out.push_back(static_cast<int>(k.codes[i]));
    return out;
}

bool keyHeldWith(int keyIndex, const std::vector<int>& heldScancodes, bool numLock)
{
    if (keyIndex < 0 || keyIndex >= kKeyCount) return false;
    const auto held = [&](SDL_Scancode s) {
        return std::find(heldScancodes.begin(), heldScancodes.end(), static_cast<int>(s)) != heldScancodes.end();
    };
    return keyRowHeld(keyIndex, held, numLock);
}

StickDirections stickDirections(int sdlAxisX, int sdlAxisY)
{
    StickDirections d;
    plat::detail::directionsFromKitAxes(sdlAxisX + 32768, sdlAxisY + 32768, d.up, d.down, d.left, d.right);
    return d;
}

}  // namespace plat::test

bool KInputDevices::isKeyDown(int keyIndex)
{
    if (keyIndex < 0 || keyIndex >= kKeyCount) return false;
    if (scripted()) return plat::detail::scriptedInput().keys[keyIndex];
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    auto held = [&](SDL_Scancode s) {
        return s > SDL_SCANCODE_UNKNOWN &&
               ((s < count && state[s] != 0) || (s < SDL_NUM_SCANCODES && g_pressedKeys[s]));
    };
    return keyRowHeld(keyIndex, held, (SDL_GetModState() & KMOD_NUM) != 0);
}

int KInputDevices::getMouseX()
{
    int x = 0, y = 0;
    if (scripted()) {
        x = plat::detail::scriptedInput().mouseX;
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Uint32 buttons = 0;
        realMouse(x, y, buttons);
    }
    return static_cast<std::int16_t>(x);
}

int KInputDevices::getMouseY()
{
    int x = 0, y = 0;
    if (scripted()) {
        y = plat::detail::scriptedInput().mouseY;
    } else if (SDL_WasInit(SDL_INIT_VIDEO)) {
        Uint32 buttons = 0;
        realMouse(x, y, buttons);
    }
    return static_cast<std::int16_t>(y);
}

bool KInputDevices::getPressPosition(bool left, int& x, int& y)
{
    const PressSpot& spot = g_pressSpots[left ? 0 : 1];
    if (!spot.noted) return false;
    x = static_cast<std::int16_t>(spot.x);
    y = static_cast<std::int16_t>(spot.y);
    return true;
}

bool KInputDevices::isLeftButtonDown()
{
    if (scripted()) return plat::detail::scriptedInput().left;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return ((SDL_GetMouseState(nullptr, nullptr) | g_pressedButtons) & SDL_BUTTON_LMASK) != 0;
}

bool KInputDevices::isRightButtonDown()
{
    if (scripted()) return plat::detail::scriptedInput().right;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return ((SDL_GetMouseState(nullptr, nullptr) | g_pressedButtons) & SDL_BUTTON_RMASK) != 0;
}

bool KInputDevices::captureJoystick(int joystick)
{
    if (joystick < 0 || joystick >= 2) return false;
    if (scripted()) {
        g_captured[joystick] = plat::detail::scriptedInput().joysticks[joystick].present;
        return g_captured[joystick];
    }
    if (!SDL_WasInit(SDL_INIT_JOYSTICK) && plat::detail::sdlUp()) SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    if (!g_joysticks[joystick] && SDL_WasInit(SDL_INIT_JOYSTICK) && joystick < SDL_NumJoysticks())
        g_joysticks[joystick] = SDL_JoystickOpen(joystick);
    g_captured[joystick] = g_joysticks[joystick] != nullptr;
    if (g_captured[joystick]) SDL_JoystickUpdate();
    return g_captured[joystick];
}

bool KInputDevices::isJoystickUp(int joystick)
{
    bool up, down, left, right;
    directions(joystick, up, down, left, right);
    return up;
}

bool KInputDevices::isJoystickDown(int joystick)
{
    bool up, down, left, right;
    directions(joystick, up, down, left, right);
    return down;
}

bool KInputDevices::isJoystickLeft(int joystick)
{
    bool up, down, left, right;
    directions(joystick, up, down, left, right);
    return left;
}

bool KInputDevices::isJoystickRight(int joystick)
{
    bool up, down, left, right;
    directions(joystick, up, down, left, right);
    return right;
}

bool KInputDevices::isJoystickButtonDown(int joystick, unsigned mask)
{
    if (!validJoystick(joystick)) return false;
    if (scripted()) {
        const auto& j = plat::detail::scriptedInput().joysticks[joystick];
        return j.present && (j.buttons & mask) != 0;
    }
    SDL_Joystick* js = g_joysticks[joystick];
    if (!js) return false;
    const int buttons = std::min(SDL_JoystickNumButtons(js), 32);
    for (int b = 0; b < buttons; ++b)
        if ((mask & (1u << b)) && SDL_JoystickGetButton(js, b)) return true;
    return false;
}

void KInputDevices::hideCursor()
{
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}
