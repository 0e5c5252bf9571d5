#pragma once
// The game window: one logical frame of the requested size (800 x 600 for the
// game) that every draw goes into; the flip paints the fade over it, scales it
// letterboxed into the window and shows it. Mouse positions are reported in
// that frame's pixels whatever the window size.
#include <cstdint>

namespace plat {
struct WindowImpl;
}

// Window-message hook: called first for every window message; a false answer
// skips the window's own handling. Activation comes as message 28 with first
// parameter 1 (became active) or 0.
using KWindowHook = bool (*)(void* window, unsigned message, std::uintptr_t first, std::intptr_t second);

constexpr unsigned K_MSG_ACTIVATEAPP = 28;
constexpr unsigned K_MSG_CLOSE = 0x0010;
constexpr unsigned K_MSG_QUIT = 0x0012;

class KGameWindow {
public:
    KGameWindow();
    ~KGameWindow();
    KGameWindow(const KGameWindow&) = delete;
    KGameWindow& operator=(const KGameWindow&) = delete;

    // True whenever the platform can render, the software renderer included.
    bool isHardwareAccelerated();

    // Opens the window with a frame of width x height. The depth cannot be
    // honoured on a modern desktop: frames are 32 bits. True when the window,
    // its renderer and the frame exist.
    bool createGameWindow(int width, int height, int bitsPerPixel, bool windowed, const char* title);

    void setMessageHook(KWindowHook hook);
    void setMaxFrameRate(int framesPerSecond);  // 0 or less: no cap

    // Pumps the platform's queue and hands each waiting window message to the
    // hook and then to the window's own handling: the queue is drained at
    // every call. Focus gained / lost come as K_MSG_ACTIVATEAPP with 1 / 0, a
    // close request as K_MSG_CLOSE, a quit as K_MSG_QUIT, anything else as
    // 0x8000 + the platform's event type. In a scripted run the script's steps
    // for this frame run first, and only the script's window events count.
    void processEvents();
    bool isQuitRequested();

    // Shows the frame, holds the frame cap, and blocks while the window is
    // inactive (returning when it is active again or a close is requested).
    // The cap is a deadline on the platform clock: a frame lasts at least
    // 1000 / rate ms, and a slow frame is not made up for by shorter ones.
    // With the fake clock the wait is a jump to the deadline. In headless and
    // scripted runs an inactive window that nothing can activate again throws
    // std::logic_error instead of blocking for ever.
    void flipBackBuffer(bool waitForVbl = true, bool clear = true);

    // Desktop full screen (true) or windowed; true on success.
    bool setFullscreen(bool fullScreen);
    // Whether the window is in full screen now.
    bool isFullscreen() const;

    // 1 = normal; lower values darken the frame with black of opacity
    // 1 - level at each flip. Clamped to [0, 1]; NaN is ignored.
    void setFadeLevel(float level);
    float getFadeLevel() const;

    int getWidth() const;
    int getHeight() const;

    // The window alive now, or null.
    static KGameWindow* current();

private:
    plat::WindowImpl* impl_;
};
