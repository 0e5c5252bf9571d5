#pragma once
// The rules by which vorl_launch_probe turns what it saw into figures: when
// a window's menu was drawn, and what a frame-time log says of the frames.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace probe {

// A capture of a window: a hash of each 16 x 16 block of its pixels.
constexpr int kBlock = 16;
struct Capture {
    double ms = 0;  // when it was taken, from the launch
    int width = 0, height = 0;
    std::vector<std::uint64_t> blocks;
    bool sameGrid(const Capture& o) const { return width == o.width && height == o.height; }
};

// Pixels as 0xAARRGGBB words (the alpha byte is left out), rows
// bytesPerLine apart.
Capture captureOf(const std::uint32_t* pixels, int width, int height, std::size_t bytesPerLine, double ms);

// Where the menu was drawn among the captures of one window, the last of
// which is taken as the settled menu: the first capture from which on every
// capture equals the last outside the blocks that changed during the last
// animatedMs (an animation).
struct Settling {
    std::size_t from = 0;  // that capture
    int animated = 0;      // the blocks left out
    bool settled = false;  // the menu held still for animatedMs more before them
};
Settling settle(const std::vector<Capture>& caps, double animatedMs);

// A frame-time log (bench/frame_log.cpp): per frame its start, the end of
// its work (the frame cap's wait, or the next start when it did not wait)
// and whether it was presented.
struct FrameLog {
    std::vector<double> starts;  // ms
    std::vector<double> ends;    // ms
    std::vector<bool> shown;
    double firstShown = -1;  // ms of the first present
    double loopShown = -1;   // of the first present from frame 1 on
};
FrameLog readFrameLog(std::istream& in);

// The figures of frames 1 on (frame 0 is the splash drawn once during
// start-up, before the data tree loads).
struct FrameFigures {
    bool valid = false;  // at least two frames after frame 0
    std::size_t frames = 0;
    double startMedian = 0, startP99 = 0, startMax = 0;  // frame start to frame start
    int missed = 0;                                      // starts over 1.5 periods after the last
    double drawnMedian = 0, drawnP99 = 0;                // the work of a presented frame
    double worst = 0;                                    // the longest work
    std::size_t worstFrame = 0;
    int over8 = 0, overBudget = 0;  // frames whose work is over 8 ms, over a period
};
FrameFigures frameFigures(const FrameLog& log, double framesPerSecond = 60);

// The screens, game and dialogs the game's event record shows on the last
// frame at or before that frame that shows any, and how many frames before:
// "game-arcade+show-InGame+dialog-Tip@0"; "-" when none.
std::string lastShownBefore(std::istream& record, std::size_t frame);

// The value at that quantile (nearest rank); -1 for none.
double quantile(std::vector<double> values, double q);

}  // namespace probe
