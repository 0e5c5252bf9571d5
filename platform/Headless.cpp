// Test seams: configuration, recorders, scripted input, posted window events
// and frame capture.
#include "Headless.h"
#include "Internal.h"
#include "Pictures.h"
#include "Platform.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>

namespace {

// The urlProblem field is a setting rather than a record, but it lives here too, so replacing the
// whole struct in reset() clears it along with the lists.
struct Recorders {
    std::vector<std::pair<std::string, std::string>> messageBoxes;
    std::vector<std::pair<std::string, bool>> urls;
    std::string urlProblem;
};

// The object is built on the first call, so use from another file's static initialisation is fine.
// The reference stays good for the whole run: reset() assigns over the contents and never replaces
// the object.
Recorders& recorders()
{
    static Recorders r;
    return r;
}

// The flip and copy counters run whether or not capture is on; only the pixels and their size
// depend on a frame being stored.
struct Capture {
    bool on = false;
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    int flips = 0;
    int drawnFlips = 0;
    long long copies = 0;
    std::vector<std::string> screenshots;
};

Capture& capture()
{
    static Capture c;
    return c;
}

// The clock that configure() asked for, kept apart from the running clock so that every later
// reset() can go back to it. Without a configure() the defaults select the real clock.
struct TestClock {
    bool fake = false;
    std::uint32_t start = 0;
};

TestClock& configuredClock()
{
    static TestClock c;
    return c;
}

// As the platform takes the system's folders: a backslash is part of a name.
std::string withTrailingSlash(std::string dir)
{
    // An empty name stays empty, because empty means "no override"; adding the slash would turn it
    // into the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string withoutTrailingSlash(std::string dir)
{
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // The size test in the loop keeps the root: "/a//" becomes "/a", while "//" stops at "/"
    // instead of becoming empty.
    return dir;
}

}  // namespace

namespace plat::detail {

Config& config()
{
    static Config c;
    return c;
}

bool recordOnly() { return config().headless || scriptActive(); }

void recordMessageBox(const std::string& caption, const std::string& text)
{
    recorders().messageBoxes.emplace_back(caption, text);
}

std::string recordUrl(const std::string& url, bool maximise)
{
    // An empty urlProblem means success, so the same string decides whether the page is recorded
    // and serves as the answer.
    if (recorders().urlProblem.empty()) recorders().urls.emplace_back(url, maximise);
    return recorders().urlProblem;
}

ScriptedInput& scriptedInput()
{
    static ScriptedInput input;
    return input;
}

std::deque<PostedEvent>& postedEvents()
{
    static std::deque<PostedEvent> events;
    return events;
}

// A waiting screenshot needs the frame even when capture is off, so this stays true until the
// queue from pendingScreenshots() is emptied.
bool captureWanted() { return capture().on || !capture().screenshots.empty(); }

// Takes over the caller's buffer without copying it. It must hold width x height pixels, row by
// row without padding, since pixel() computes its index from the stored size alone.
void storeFrame(std::vector<std::uint32_t>&& pixels, int width, int height)
{
    Capture& c = capture();
    c.pixels = std::move(pixels);
    c.width = width;
    c.height = height;
}

void countFlip(bool drawn)
{
    ++capture().flips;
    if (drawn) ++capture().drawnFlips;
}

void countCopy() { ++capture().copies; }

std::vector<std::string>& pendingScreenshots() { return capture().screenshots; }

}  // namespace plat::detail

namespace plat::test {

void failOpeningPages(const std::string& reason) { recorders().urlProblem = reason; }

void configure(const Options& options)
{
    detail::Config& c = detail::config();
    c.configured = true;
    c.headless = options.headless;
    c.programDir = withTrailingSlash(options.programDir);
    c.appDataDir = withoutTrailingSlash(options.appDataDir);
    configuredClock() = TestClock{options.fakeClock, options.clockStart};
    // Comes last because reset() reads configuredClock() to choose the clock. The folders and the
    // headless flag are not touched by reset(), so they last until the next configure().
    reset();
}

void reset()
{
    // This also ends a failure set by failOpeningPages(), so a test has to call that after
    // configure() or reset().
    recorders() = Recorders{};
    // Turns capture off, zeroes the counters and drops waiting screenshots. A reference got
    // earlier from lastFrame() now sees an empty vector.
    capture() = Capture{};
    detail::scriptedInput() = detail::ScriptedInput{};
    detail::clearPresses();
    detail::postedEvents().clear();
    detail::clearScript();
    detail::closeRecord();
    detail::config().noAcceleration = false;
    useRecordingAudio(false);
    clearAudioCalls();
    detail::resetSoundMasters();
    setPictureBudget(detail::kPictureBudgetBytes);
    detail::resetClock();
    // A fake clock starts again at the configured start time, wherever the previous test had moved
    // it.
    if (configuredClock().fake) useFakeClock(configuredClock().start);
    else useRealClock();
}

void setKey(int keyIndex, bool down)
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    // Valid indexes are 0 to 92. Any other is ignored, though scripted input has been switched on
    // by then.
    if (keyIndex >= 0 && keyIndex < 93) in.keys[keyIndex] = down;
}

void setMouse(int x, int y)
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    in.mouseX = x;
    in.mouseY = y;
}

void setMouseButton(bool left, bool down)
{
    detail::scriptedInput().active = true;
    // The last argument says the change is made between two frames, so a press counts for the
    // coming frame.
    detail::setScriptedButton(left, down, true);
}

void setJoystick(int joystick, bool present)
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    if (joystick >= 0 && joystick < 2) in.joysticks[joystick].present = present;
}

void setJoystickAxes(int joystick, int x, int y)
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    if (joystick < 0 || joystick >= 2) return;
    // Values beyond the axis range stop at its ends: -5 becomes 0 and 70000 becomes 65535.
    in.joysticks[joystick].x = std::clamp(x, 0, 65535);
    in.joysticks[joystick].y = std::clamp(y, 0, 65535);
}

void setJoystickButtons(int joystick, std::uint32_t mask)
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    if (joystick >= 0 && joystick < 2) in.joysticks[joystick].buttons = mask;
}

// The pointer's position and the joysticks' present flags are kept; only keys, buttons and axes go
// back to rest.
void releaseAllInput()
{
    detail::ScriptedInput& in = detail::scriptedInput();
    in.active = true;
    std::fill(std::begin(in.keys), std::end(in.keys), false);
    detail::setScriptedButton(true, false, true);
    detail::setScriptedButton(false, false, true);
    for (auto& j : in.joysticks) {
        // The middle of the 0..65535 range, the same rest position a new ScriptedInput has.
        j.x = j.y = 32768;
        j.buttons = 0;
    }
}

void postActivation(bool active) { detail::postedEvents().push_back({28u, active ? 1u : 0u}); }

void postClose() { detail::postedEvents().push_back({0x0010u, 0u}); }

// Goes through SDL's own event queue and leaves ScriptedInput alone, so it does not switch
// scripted input on. A button or scancode of 0 or less is skipped: postTap(1, 0, 10, 20) queues
// one button down and one up at (10, 20), and no key event.
void postTap(int mouseButton, int scancode, int x, int y)
{
    const auto push = [x, y](Uint32 type, int code) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP) {
            e.button.button = static_cast<Uint8>(code);
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        } else {
            e.key.keysym.scancode = static_cast<SDL_Scancode>(code);
            e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    };
    if (mouseButton > 0) {
        push(SDL_MOUSEBUTTONDOWN, mouseButton);
        push(SDL_MOUSEBUTTONUP, mouseButton);
    }
    if (scancode > 0) {
        push(SDL_KEYDOWN, scancode);
        push(SDL_KEYUP, scancode);
    }
}

void forceNoAcceleration(bool on) { detail::config().noAcceleration = on; }

void setFrameCapture(bool on) { capture().on = on; }

const std::vector<std::uint32_t>& lastFrame() { return capture().pixels; }

int frameWidth() { return capture().width; }

int frameHeight() { return capture().height; }

std::uint32_t pixel(int x, int y)
{
    const Capture& c = capture();
    // Before any frame is stored the width and height are 0, so every position counts as outside
    // and gives 0.
    if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0;
    // In a frame 800 wide, (5, 2) is element 2 * 800 + 5 = 1605.
    return c.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.width) + static_cast<std::size_t>(x)];
}

// False when no frame has been stored yet, since savePicture() refuses a zero size.
bool saveFramePng(const std::string& path)
{
    const Capture& c = capture();
    return savePicture(path, c.width, c.height, c.pixels);
}

bool savePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // SDL gets a bare pointer and trusts the size it is told, so the vector must match it exactly
    // before a surface is laid over it.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    // SDL only reads the pixels through the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, nativePath(path).c_str()) == 0;
    // Frees only the surface; the pixels still belong to the caller's vector.
    SDL_FreeSurface(s);
    return ok;
}

// On failure the size and pixels passed in are left as they were, because they are written only
// after both loading and conversion succeeded.
bool loadPicture(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels)
{
    SDL_Surface* loaded = IMG_Load(nativePath(path).c_str());
    if (!loaded) return false;
    // The file may decode to another format, such as 24 bits a pixel; after this each pixel is one
    // 32-bit value, as the row copy below needs.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    width = s->w;
    height = s->h;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Copied row by row because a surface's pitch, in bytes, may be more than width * 4, while the
    // vector has no gaps.
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::copy(row, row + width, pixels.begin() + static_cast<long>(y) * width);
    }
    SDL_FreeSurface(s);
    return true;
}

int flipCount() { return capture().flips; }

int drawnFlipCount() { return capture().drawnFlips; }

long long copyCount() { return capture().copies; }

const std::vector<std::pair<std::string, std::string>>& messageBoxes() { return recorders().messageBoxes; }

const std::vector<std::pair<std::string, bool>>& openedUrls() { return recorders().urls; }

}  // namespace plat::test
