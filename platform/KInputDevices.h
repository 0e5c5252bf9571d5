#pragma once
// Keyboard, mouse and joystick state, polled. Key indices are the 93-row key
// table (0 "left" .. 92 "oem7"). Mouse positions are in the logical frame's
// pixels and may be negative or beyond the frame while a drag leaves the
// window. Scripted runs feed the same operations (plat::test).
class KInputDevices {
public:
    static bool isKeyDown(int keyIndex);
    static int getMouseX();
    static int getMouseY();
    static bool isLeftButtonDown();
    static bool isRightButtonDown();
    // Where the pointer was when the left (true) or right button went down
    // since this frame began, as getMouseX and getMouseY would have read it
    // then; false when it did not go down. A quick hand moves on before the
    // frame reads the mouse: a press is judged where it was made.
    static bool getPressPosition(bool left, int& x, int& y);

    static bool captureJoystick(int joystick);  // 0 or 1
    static bool isJoystickUp(int joystick);
    static bool isJoystickDown(int joystick);
    static bool isJoystickLeft(int joystick);
    static bool isJoystickRight(int joystick);
    static bool isJoystickButtonDown(int joystick, unsigned mask);

    // The system pointer disappears for the rest of the run. Idempotent.
    static void hideCursor();
};
