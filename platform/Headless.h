#pragma once
// Seams for tests and scripted runs. Nothing here changes what the K* classes
// do for the game; it replaces their sources (clock, input, window events)
// and records what would otherwise leave the process (message boxes, web
// pages, frames).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

struct Options {
    std::string programDir;      // empty: the executable's folder
    std::string appDataDir;      // empty: the per-user folder of the platform
    bool headless = true;        // dummy video, software renderer, dummy audio
    bool fakeClock = true;       // the millisecond counter is set by the test
    std::uint32_t clockStart = 0;
};

// Before KAppTools::init. Also honoured from the environment by the game:
// VORL_PROGRAM_DIR, VORL_SCRIPT.
void configure(const Options& options);
// Back to a clean state between tests (recorders, input, clock, script).
void reset();

// Clock. With AdvanceToDeadline each flip moves the fake clock to the next
// frame deadline instead of waiting; Manual leaves it alone.
enum class Pacing { AdvanceToDeadline, Manual };
void useFakeClock(std::uint32_t startMs);
void useRealClock();
bool isFakeClock();
void setTime(std::uint32_t ms);
void advance(std::uint32_t ms);
void setPacing(Pacing pacing);

// Scripted input; once any of these is called the devices are replaced.
void setKey(int keyIndex, bool down);
void setMouse(int x, int y);
void setMouseButton(bool left, bool down);
void setJoystick(int joystick, bool present);
void setJoystickAxes(int joystick, int x, int y);   // 0..65535
void setJoystickButtons(int joystick, std::uint32_t mask);
void releaseAllInput();

// Window events, delivered by the next processEvents calls.
void postActivation(bool active);
void postClose();
// Makes isHardwareAccelerated answer false.
void forceNoAcceleration(bool on);

// Frame capture: the 800 x 600 frame as the player saw it at the last flip
// (fade included), 0xAARRGGBB.
void setFrameCapture(bool on);
const std::vector<std::uint32_t>& lastFrame();
int frameWidth();
int frameHeight();
std::uint32_t pixel(int x, int y);
bool saveFramePng(const std::string& path);
// Number of flips since configure/reset.
int flipCount();

// Recorders.
const std::vector<std::pair<std::string, std::string>>& messageBoxes();
const std::vector<std::pair<std::string, bool>>& openedUrls();

// Scripts: text steps keyed by frame number (see README). Answers false with
// a message naming the file and line on a malformed step.
bool loadScript(const std::string& path, std::string& error);

}  // namespace plat::test
