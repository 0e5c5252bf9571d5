#pragma once
// Seams for tests and scripted runs. Nothing here changes what the K* classes
// do for the game; it replaces their sources (clock, input, window events)
// and records what would otherwise leave the process (message boxes, web
// pages, frames).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace plat::test {

struct Options {
    std::string programDir;  // empty: the executable's folder
    std::string appDataDir;  // empty: the per-user folder of the platform
    bool headless = true;    // dummy video, software renderer, dummy audio
    bool fakeClock = true;   // the millisecond counter is set by the test
    std::uint32_t clockStart = 0;
};

// Before KAppTools::init. Also honoured from the environment by the game:
// VORL_PROGRAM_DIR, VORL_SCRIPT, VORL_RECORD.
void configure(const Options& options);
// Back to a clean state between tests (recorders, input, clock, script,
// frame capture, sound masters, audio recorder, picture budget).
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
void setJoystickAxes(int joystick, int x, int y);  // 0..65535
void setJoystickButtons(int joystick, std::uint32_t mask);
void releaseAllInput();

// Window events, delivered by the next processEvents calls.
void postActivation(bool active);
void postClose();
// Queues the device events of a press let go at once, as SDL gets them from a
// quick tap: the mouse button (1 left, 3 right), at (x, y) of the window, or
// the key (an SDL scancode) goes down and up before the next frame, and SDL's
// own state never shows it.
void postTap(int mouseButton, int scancode, int x = 0, int y = 0);
// The real screen of the window's X display (a test's own X server): the
// root window's pixels as shown, 0xAARRGGBB row by row (opaque); false on
// other video drivers.
bool grabScreen(int& width, int& height, std::vector<std::uint32_t>& pixels);
// Moves the real pointer to (x, y) of that screen; the window hears of it at
// its next processEvents.
void movePointerOnScreen(int x, int y);
// As another program on that display: shows a white window over the area of
// the screen and takes it away again, which leaves the window below to paint
// the area anew (an X server without backing store keeps nothing of it).
bool coverScreen(int left, int top, int width, int height);
// The close request a window manager's close button sends, through the X
// server; the window hears of it when it next reads its events.
bool requestCloseThroughDisplay();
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
// Reads a picture file (a saved frame, say) as 0xAARRGGBB pixels, row by row;
// false when it cannot be read.
bool loadPicture(const std::string& path, int& width, int& height, std::vector<std::uint32_t>& pixels);
// Writes 0xAARRGGBB pixels, row by row (width x height of them), as a PNG file.
bool savePicture(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels);
// Number of flips since configure/reset.
int flipCount();
// Flips that drew and showed their frame: a frame like the one on the screen
// is neither drawn nor shown again.
int drawnFlipCount();
// Picture copies handed to the renderer since configure/reset (blits and the
// tiles of drawRotated): what a frame costs.
long long copyCount();

// Recorders.
const std::vector<std::pair<std::string, std::string>>& messageBoxes();
const std::vector<std::pair<std::string, bool>>& openedUrls();
// The text as a shown message box has it: broken into lines of at most 64
// characters, at spaces where there are any.
std::string shownBoxText(const std::string& text);
// While reason is not empty, web pages fail to open as they would without a
// browser: KAppTools::openUrl answers false with reason, records nothing.
void failOpeningPages(const std::string& reason);

// The event record (see plat::recordEvent): appends to path from now on; an
// empty path closes the record. False when the file cannot be opened for
// appending or is not a regular file (a pipe, a device, a folder).
bool setEventRecord(const std::string& path);

// Scripts: text steps keyed by frame number. Answers false with a message
// "FILE:LINE: what is wrong" on a malformed step, and leaves any running
// script alone. On success the script replaces the input devices and the
// window's own events from the next processEvents call on.
//
// One step a line, "FRAME COMMAND ...", blank lines and '#' comments (to the
// end of the line) allowed, frame numbers never decreasing. The steps of frame
// k run inside the k-th processEvents call (frame 0 is the first); while the
// window is inactive each wait of the flip counts as a frame. Commands:
//   clock fake                  the fake clock from here on, starting at the
//                               current time, advancing to each frame deadline;
//                               at frame 0 of the script VORL_SCRIPT names, from
//                               KAppTools::init on
//   mouse X Y                   pointer at frame pixel (X, Y)
//   press left|right            button down
//   release left|right          button up
//   key down NAME, key up NAME  NAME one of kKeyNames
//   deactivate, activate        window focus lost / gained (message 28)
//   census                      the line "census frame rss=KB ..." in the
//                               event record (plat::recordCensus)
//   close                       the window's close request
//   screenshot FILE.png         the frame as shown at this frame's flip, fade
//                               included; a relative name is taken from the
//                               current working directory
// The game reads the script named by VORL_SCRIPT in KAppTools::init; a
// malformed one is reported on stderr and ends the process with status 2.
bool loadScript(const std::string& path, std::string& error);
bool loadScriptText(const std::string& text, const std::string& fileName, std::string& error);
// True while a loaded script still has steps for a later frame.
bool scriptHasStepsLeft();
// The number of the frame the next processEvents call runs, counted as a
// script counts them (the event record's frame numbers), with or without one.
int nextFrame();

// Audio recorder: KSound objects made while it is on open no device and
// record their calls instead. A started voice or the music is "playing" until
// it is stopped, its object dies, or finishSounds() is called; a voice of a
// sound file whose length can be read (Ogg Vorbis, WAV) also stops after that
// length on the platform clock, and a looping one never does.
struct AudioCall {
    std::string op;     // "loadSample", "playSample", "stopSample", "loadStream",
                        // "playStream", "stopStream", "volume", "free"
    int sound = 0;      // serial number of the KSound object, from 1
    std::string file;   // loadSample: the file as passed
    int voice = -1;     // playSample: the voice started
    bool loop = false;  // loadSample, playSample, playStream
    int heard = -1;     // playSample, playStream, volume: mixer volume 0..128
    bool ok = true;     // loadSample, loadStream: the answer given
};
void useRecordingAudio(bool on);
bool isRecordingAudio();
const std::vector<AudioCall>& audioCalls();
void clearAudioCalls();
void finishSounds();
// The mixer volume 0..128 heard for a volume and a master, both 0..100.
int heardVolume(int volume, int master);
// What the device gets for one sample of the mix (1.0 full scale).
float mixLimit(float mixed);

// What the pictures hold: picture sources alive (one per file, however many
// KGraphic share it), their textures, and the bytes of decoded pixels still
// waiting for a texture (decoded ahead, or being made one).
struct PictureMemory {
    int sources = 0;
    int textures = 0;
    int decodedAhead = 0;  // sources whose pixels, decoded ahead, wait for their first draw
    std::size_t pixelBytes = 0;
    // The pixels of their textures (plain, turned and other), by their size
    // and format, and of the surfaces kept beside them (to turn from).
    std::size_t textureBytes = 0;
};
PictureMemory pictureMemory();
// Whether a picture drawn turned keeps its last turn for the next draws
// (on by default); off, SDL turns it for every draw.
void setTurnedPictures(bool kept);
// Whether large opaque pictures keep their pixels in the window surface's
// format for their plain copies (a test turns it off to compare); every
// texture is made again.
void setPlainPictures(bool kept);
// A picture file decoded as the first draw of a loaded picture decodes it:
// true with its size, or false with the reason.
bool decodePictureToDraw(const std::string& path, int& width, int& height, std::string& problem);
// Picture files decoded for drawing since the start: by the thread that
// draws, and by the worker threads ahead of it.
struct PictureDecodes {
    long drawing = 0;
    long ahead = 0;
};
PictureDecodes pictureDecodes();
// Returns once no picture is being decoded ahead or waits to be.
void awaitDecoding();
// The bytes of pixels the pictures may keep beyond those of the frame on the
// screen (plat::kPictureBudgetBytes unless a test sets another).
void setPictureBudget(std::size_t bytes);

// A sample file decoded whole into the open sound device's format, by the
// mixer's own loader or by the decoder of the workers that decode ahead;
// empty when that one does not decode it. Opens the device when needed.
std::vector<std::uint8_t> decodedSample(const std::string& path, bool byTheMixer);

// True for the GL_RENDERER strings of OpenGL that runs on the CPU; the
// window then gets SDL's software renderer instead.
bool isSoftwareRasteriser(const std::string& glRenderer);

// Pure pieces of the input mapping, for tests of the tables.
// The SDL scancodes that answer for a key index under the current layout.
std::vector<int> keyScancodes(int keyIndex);
// Whether the key index counts as held with these SDL scancodes down and Num
// Lock on or off, as the devices answer it.
bool keyHeldWith(int keyIndex, const std::vector<int>& heldScancodes, bool numLock);
struct StickDirections {
    bool up = false, down = false, left = false, right = false;
};
// Directions for raw SDL axis values (-32768..32767).
StickDirections stickDirections(int sdlAxisX, int sdlAxisY);

}  // namespace plat::test
