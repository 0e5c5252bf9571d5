#pragma once
// The real program, build/wendrath, run headless in its own program folder
// with a script, as a player's machine would start it.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "support/ChildProcess.h"
#include "support/TestSupport.h"

namespace vorl::testkit {

struct ProgramRun {
    int status;       // the exit status; -1 when it did not exit
    std::string log;  // VORL.log.html as it was left
};

// Copies the built data tree into the program folder.
void installProgramData(const TempDir& dir);

// Writes script into dir/script.txt and runs the program with dir as its
// program folder and home (the per-user copy of the configuration goes to
// dir/xdg/Wendrath/), SDL's dummy drivers, and any further variables
// ("NAME='value' ..."). Its output goes to dir/out.txt; the log is empty when
// the program left none. A launcher (a command and its arguments) starts the
// program when given.
ProgramRun runProgram(const TempDir& dir, const std::string& script, const std::string& environment = "",
                      const std::string& launcher = "");
// The same without the dummy drivers: environment is env's arguments
// ("-u NAME" to unset, then NAME=VALUE to set).
ProgramRun runProgramWith(const TempDir& dir, const std::string& script, const std::string& environment,
                          const std::string& launcher = "");

// The program started as runProgramWith starts it (no script when script is
// empty) and left running beside the test.
class RunningProgram {
public:
    RunningProgram(const TempDir& dir, const std::string& script, const std::string& environment);
    ChildProcess& process() { return process_; }
    // Waits until the event record holds a line that begins so (after its
    // frame number), at most limitMs or until the program ends.
    bool awaitRecord(const std::string& record, const std::string& line, int limitMs = 60000);
    // Waits for the end, at most limitMs (then it is killed): what it left,
    // and the raw wait status in waitStatus (-1 when it had to be killed).
    ProgramRun awaitEnd(int limitMs, int& waitStatus);

private:
    const TempDir& dir_;
    ChildProcess process_;
};

// A VORL_SCRIPT built step by step: the steps of the current frame, a wait
// moving on, a click taking three frames and leaving eight more for what it
// opens.
class Script {
public:
    Script& at(int frame);
    Script& wait(int frames);
    Script& step(const std::string& command);
    // The pointer moved there, no button changed.
    Script& mouse(int x, int y);
    Script& mouse(const Vector2& at) { return mouse(static_cast<int>(at.x), static_cast<int>(at.y)); }
    Script& click(int x, int y);
    // At a point of the frame (whole pixels, truncated).
    Script& click(const Vector2& at) { return click(static_cast<int>(at.x), static_cast<int>(at.y)); }
    // A key pressed and released over two frames, then four more.
    Script& tap(const std::string& key);
    Script& screenshot(const std::string& file) { return step("screenshot " + file); }
    std::string text() const { return text_.str(); }
    // The frame the next step goes to.
    int frameNow() const { return frame_; }

private:
    int frame_ = 0;
    std::ostringstream text_;
};

// The steps of two scripts as one, in frame order (a's first within a frame).
std::string mergedScript(const Script& a, const Script& b);

// The lines of an event record without their frame numbers and without the
// sounds of play: the click sound is "click"; other samples are left out.
std::vector<std::string> menuRecord(const std::string& recordPath);

// The lines of an event record, or of a script, with their frame numbers
// apart.
std::vector<std::pair<int, std::string>> framedRecord(const std::string& path);

// The lines of an event record without their frame numbers, every line.
std::vector<std::string> recordLines(const std::string& recordPath);

// The frame of the first record line that reads `line` (without its frame
// number) in a frame after `after`; -1 when there is none.
int frameOf(const std::string& recordPath, const std::string& line, int after = -1);

// The frames of every line of a record, or of a script, that reads `line`
// after its frame number.
std::vector<int> framesOf(const std::string& path, const std::string& line);

// Every landmark in order among the lines, anything between them.
::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& landmarks);

// The brightest channel of 0xRRGGBB.
int brightness(std::uint32_t rgb);

// A screenshot of a run, with a few probes.
class Shot {
public:
    explicit Shot(const std::string& path);
    bool ok() const { return ok_ && width_ == 800 && height_ == 600; }
    // 0xRRGGBB.
    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFFu; }
    // Every pixel of the 5 x 5 block around (x, y) within tolerance of rgb
    // on each channel.
    ::testing::AssertionResult near(int x, int y, std::uint32_t rgb, int tolerance = 24) const;

private:
    std::string path_;
    bool ok_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Copies the screenshots of a run (its *.png files) to
// build/test-failures/FOLDER/, for a look after a failure.
void keepScreenshots(const TempDir& run, const std::string& folder);

}  // namespace vorl::testkit
