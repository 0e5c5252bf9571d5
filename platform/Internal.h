#pragma once
// Shared state of the platform's own source files. Not for the engine: only
// the files of platform/ include it (it brings in SDL).
#include <SDL.h>
#include <sys/stat.h>

#include "Platform.h"

struct Mix_Chunk;

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace plat {
struct FileIdentity;
}

namespace plat::detail {

// ---- clock (Clock.cpp)
// The platform clock in milliseconds, 64 bits wide; getMilliseconds hands
// out its low 32 bits.
std::uint64_t nowMs();
// Frame cap: waits (real clock) or jumps (fake clock, AdvanceToDeadline)
// until the clock has reached deadlineMs. Manual pacing never waits.
void waitUntil(double deadlineMs);
// True when the fake clock runs with Manual pacing: flips leave it alone.
bool manualPacing();
// Time passing while a blocked flip waits for a scripted event.
void idleTick(std::uint32_t ms);
// Bumped whenever the clock is replaced or set, so the frame deadline can
// start over from the new time.
unsigned clockGeneration();
void resetClock();

// ---- configuration (Headless.cpp)
struct Config {
    bool configured = false;  // plat::test::configure was called
    bool headless = false;
    std::string programDir;  // override, with a trailing '/'
    std::string appDataDir;  // override, without a trailing '/'
    bool noAcceleration = false;
};
Config& config();
// Message boxes and web pages are recorded instead of shown (headless runs and
// scripted runs).
bool recordOnly();
void recordMessageBox(const std::string& caption, const std::string& text);
// Records the page as opened; or, while a test has pages fail
// (plat::test::failOpeningPages), answers why it could not be.
std::string recordUrl(const std::string& url, bool maximise);

// ---- web pages (UrlOpener.cpp)
// Hands the address to the system's opener; empty when it started and did not
// fail at once, else why the page could not be opened.
std::string openWithSystem(const std::string& url);

// ---- scripted input (Headless.cpp)
struct ScriptedInput {
    bool active = false;
    bool keys[93] = {};
    int mouseX = 0;
    int mouseY = 0;
    bool left = false;
    bool right = false;
    struct Joystick {
        bool present = false;
        int x = 32768;
        int y = 32768;
        std::uint32_t buttons = 0;
    } joysticks[2];
};
ScriptedInput& scriptedInput();

// ---- posted window events (Headless.cpp)
struct PostedEvent {
    unsigned message;
    std::uintptr_t first;
};
std::deque<PostedEvent>& postedEvents();

// ---- frame capture (Headless.cpp)
bool captureWanted();
void storeFrame(std::vector<std::uint32_t>&& pixels, int width, int height);
// A flip; drawn when it drew and showed the frame (not a repeat of the last).
void countFlip(bool drawn);
// One picture copy handed to the renderer.
void countCopy();
// Screenshots asked for by the script, saved at the next flip.
std::vector<std::string>& pendingScreenshots();

// ---- script (Script.cpp)
bool scriptActive();
// Runs the steps of the next frame (one per processEvents call).
void runScriptFrame();
// True while steps for later frames remain.
bool scriptHasMoreSteps();
// The number of the frame under way, counted as the script counts: frame k
// runs from the k-th processEvents call (0 the first) to the next one; 0
// before the first.
int currentFrame();
// The running script's file name as it was loaded; empty without one.
const std::string& scriptFile();
void clearScript();
// Reads VORL_SCRIPT at start-up; exits with status 2 on a malformed file.
void loadScriptFromEnvironment();

// ---- event record (Recorder.cpp)
// Opens the file named by VORL_RECORD, when set, for appending; exits with
// status 2 when it is not a regular file or cannot be opened.
void openRecordFromEnvironment();
void closeRecord();

// ---- window (KGameWindow.cpp)
SDL_Window* window();
SDL_Renderer* renderer();
// Window coordinates to frame pixels through the letterbox.
void windowToFrame(int wx, int wy, int& fx, int& fy);
// Tears down the window's SDL objects (before SDL_Quit).
void closeWindowResources();

// ---- the X11 display (X11Session.cpp); nothing happens on other drivers
// From now on a broken connection to the window's display is noted instead
// of ending the process (see displayLost).
void watchDisplay(SDL_Window* window);
// True once the connection to the display broke: SDL must not be asked to
// tear the window down any more (it would wait for ever on the connection).
bool displayLost();
// What the player is told, naming the display.
std::string displayLostMessage();
// Whether a window manager is there to act on SDL's full screen request;
// without one the window is sized and placed by the platform itself.
bool windowManagerTakesFullScreen(SDL_Window* window);

// ---- quit signals (QuitSignals.cpp)
// From now on SIGINT, SIGTERM and SIGHUP are noted (plat::quitSignal) and
// end the run at the window's next frame; a second one ends the process at
// once, should the shutdown itself hang.
void catchQuitSignals();

// ---- renderer choice (RendererChoice.cpp)
struct RendererChoice {
    bool software = true;       // SDL's software renderer on the window surface
    bool openglWindow = false;  // the window is made for OpenGL at once
    std::string why;            // for the log
};
// True when a video driver was named (headless runs, SDL_VIDEODRIVER).
bool videoDriverAsked();
// Asks a child process what the OpenGL is, when the answer will matter.
// Before SDL's video starts and before the platform starts any thread.
void startRendererProbe();
void endRendererProbe();
// After SDL's video started (or failed): false, with videoProblem() saying
// why and how to run headless, when there is no display the game could be
// seen on.
bool checkDisplay(bool videoUp);
const std::string& videoProblem();
RendererChoice chooseRenderer();
void setRendererSummary(const std::string& text);
const std::string& rendererSummary();

// ---- pictures (FrameDraws.cpp, PictureCache.cpp)
// Every picture's textures are destroyed, before the renderer that made
// them goes; the frame's draws not run yet run first. A picture makes its
// textures again at its next draw.
void destroyAllTextures();
// Runs the frame's draws, unless they and the fade are those of the frame
// on the screen: true when something was drawn and must be shown.
bool drawFrame(float fadeLevel);
// The screen's contents are not known any more (exposed, resized, another
// target): the next frame is drawn whatever it holds.
void forgetShownFrame();
// Waits until no worker decodes pictures ahead (DrawDecoding.cpp): those
// started end with their picture; the pictures not started stay queued.
void stopDecoding();

// ---- picture files (PictureHeader.cpp, PictureDecode.cpp, PngTrial.cpp)
// Pictures larger than this on a side are refused, before they are decoded.
constexpr int kMaxPictureSide = 4096;
enum class PictureType { PNG, JPEG, BMP, TGA };
// Reads the header of the picture file at rw's position (and goes back
// there): PNG, JPEG and BMP are told by their contents, a file without any
// of their marks is a TGA when tga is set. True when it claims 1 to
// kMaxPictureSide pixels on each side; else false with the reason. Every
// decode must pass it first: a few bytes can claim gigabytes of pixels.
bool checkPictureHeader(SDL_RWops* rw, bool tga, PictureType& type, std::string& problem);
// A whole picture file as ARGB8888 pixels, or null with the reason: only a
// regular file of a data file's size whose header passes the check above,
// decoded by its format's own decoder. path is native; tga as for
// loadPicture. Touches no renderer, so it may run on any thread.
SDL_Surface* decodePictureFile(const std::string& path, std::string& problem);
// The load's trial of a picture file, without keeping pixels: true with the
// size decodePictureFile would give, else false with the reason it gives. A
// PNG is only checked whole (pngDecodes), so decodePictureFile may still fail
// on one that passes; the other formats are decoded. Any thread.
bool pictureFileDecodes(const std::string& path, int& width, int& height, std::string& problem);
// The same with the file's check made already.
bool pictureFileDecodes(const std::string& path, const DataFileCheck& check, int& width, int& height,
                        std::string& problem);
// A PNG from rw (its header checked) tried without inflating it: what
// precedes the image data read as SDL_image reads it, then every chunk up to
// an IEND whole and every critical chunk's CRC right. True with its size, or
// false with the reason SDL_image gives for a file it cannot read. A file
// whose compressed data is broken passes: only decoding it shows that.
// Any thread.
bool pngDecodes(SDL_RWops* rw, int& width, int& height, std::string& problem);
// The file (owned: closing the result closes it) for a PNG reader: reads
// past its end give zero bytes. libpng's reader, SDL_image's and the one
// above alike, does not look at how much a read got: without the zeros it
// goes on with whatever its buffer held before, and a file cut short at
// some places then reads as the same broken chunk for ever. Zeros end it
// with an error.
SDL_RWops* zeroPaddedReads(SDL_RWops* file);

// ---- pixel formats for decoders on several threads (PictureDecode.cpp)
// SDL shares pixel formats among surfaces, in a list behind a lock of its
// own. Held while decoders run side by side, the formats they make surfaces
// in are made once, before them, rather than by whichever comes first and
// freed by whichever comes last. Main thread.
std::vector<SDL_PixelFormat*> holdPixelFormats();
void releasePixelFormats(std::vector<SDL_PixelFormat*>& held);

// ---- data files (Platform.cpp)
// checkDataFile, with what the one stat it makes found (its fields unset
// when the file is missing).
DataFileCheck checkDataFile(const std::string& path, struct stat& st);

// ---- decoding ahead (Prefetch.cpp)
// When the KPrefetch alive holds the file (native path), these wait for its
// decoding and hand over the result: true, and for a picture its size, or
// the reason it failed in problem (pictures are only tried: their pixels are
// decoded again when first drawn); for a sample the chunk, or null. False
// when the file was not decoded ahead; the caller decodes it then.
// A picture's identity comes with it, identified false when the worker
// could not look at the file.
bool takeDecodedAhead(const std::string& path, int& width, int& height, std::string& problem, plat::FileIdentity& id,
                      bool& identified);
bool takeSampleDecodedAhead(const std::string& path, Mix_Chunk*& chunk);
// The sound device was just opened (true) or could not be (false). Any
// thread.
void soundDeviceTried(bool open);

// ---- samples (OggSample.cpp)
// An Ogg Vorbis sample decoded whole into the open device's format, the
// chunk the mixer's own loader would make; null for anything it does not
// decode exactly so (the caller then asks the mixer). Any thread.
Mix_Chunk* decodeOggSample(const std::string& path);

// ---- the mix's last stage (MixLimit.cpp)
// One mixed sample, 1.0 full scale: itself up to a knee, then bent smoothly
// towards a ceiling under full scale.
float limitSample(float mixed);
// SDL_mixer's post-mix callback on a float device: every sample of the
// buffer through limitSample. Runs on the audio thread; holds no state.
void SDLCALL limitMix(void* unused, Uint8* stream, int bytes);

// ---- sound (KSound.cpp)
// The sound device's buffer, in sample frames.
constexpr int kDeviceSamples = 1024;
void closeAllSounds();
// -1 before the device was tried (or while it is being opened ahead), 0
// when it could not be opened, 1 while it is open. Main thread.
int soundDeviceState();
// Starts opening the device on a thread of its own, unless it was tried,
// is being opened or the recording back end is on; the queue of samples
// decoded ahead hears of the outcome as soon as it is known. The first
// KSound waits for it and reports a failure as if it had opened the device
// itself. True while such an opening is under way. Main thread.
bool openSoundDeviceAhead();
// Both masters back to 100 (plat::test::reset).
void resetSoundMasters();

// ---- input (KInputDevices.cpp)
void closeJoysticks();
void updateJoysticks();
// The key rows' scancodes are looked up again at the next poll.
void forgetKeymap();
// A button or key pressed since the last frame counts as held for this frame,
// even when it was let go before the frame read it (a quick tap or click).
// A mouse button's press also keeps where the pointer was as it went down
// (KInputDevices::getPressPosition).
void notePress(const SDL_Event& e);
// A scripted button goes down or up: inside a frame (a script's step), or
// between two frames (the test seams), when a press counts for the next.
void setScriptedButton(bool left, bool down, bool betweenFrames);
// The presses of the last frame are forgotten; those made for this one
// between frames are this frame's.
void forgetPresses();
// No press left, for this frame or the next (a reset).
void clearPresses();
// Joystick directions on the kit's axis range 0..65535.
void directionsFromKitAxes(int x, int y, bool& up, bool& down, bool& left, bool& right);

// ---- life cycle (KAppTools.cpp / Platform.cpp)
bool sdlUp();
// The length of the system's folder that path begins with (the program
// folder, the per-user folder), 0 when none: its name is kept as it is, only
// the engine's names after it have their backslashes turned into '/'.
std::size_t systemFolderLength(const std::string& path);
void markShutDown();

}  // namespace plat::detail
