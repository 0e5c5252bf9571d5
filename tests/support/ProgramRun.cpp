/*
 * Starts the program through a shell and turns what it leaves behind into values a test can check.
 * runProgramWith blocks until the command ends, while RunningProgram hands the same command to a
 * child process that the test can watch through the event record. Script writes its steps as a
 * frame number and a command, and event records have the same shape, so framedRecord reads both
 * and the other record readers build on it.
 */
#include "support/ProgramRun.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Headless.h"

namespace vorl::testkit {

void installProgramData(const TempDir& dir)
{
    const std::string command = "cp -r '" + std::string(VORL_TEST_BUILD_DIR) + "/data' '" + dir.path() + "/'";
    ASSERT_EQ(std::system(command.c_str()), 0);
}

namespace {

// The shell command that starts the program as runProgramWith says; the
// program takes the shell's place, so the shell's process is the program's.
// Without a script (empty), nothing replaces the devices and the window.
std::string programCommand(const TempDir& dir, const std::string& script, const std::string& environment,
                           const std::string& launcher)
{
    std::string scripted;
    if (!script.empty()) {
        writeFile(dir.file("script.txt"), script);
        scripted = " VORL_SCRIPT='" + dir.file("script.txt") + "'";
    }
    const std::string home = "HOME='" + dir.path() + "' XDG_DATA_HOME='" + dir.file("xdg") + "'";
    // The caller's environment comes first because env takes options such as -u only before
    // assignments; of two assignments to one name the later wins, so HOME and the others set here
    // hold. The launcher follows them and gets the program as its argument.
    return "cd '" + dir.path() + "' && exec env " + environment + " " + home + " VORL_PROGRAM_DIR='" + dir.path() +
           "'" + scripted + " " + launcher + " '" + VORL_TEST_BUILD_DIR + "/wendrath' > '" + dir.file("out.txt") +
           "' 2>&1";
}

ProgramRun resultOf(const TempDir& dir, int status)
{
    const std::string log = dir.file("VORL.log.html");
    // Only a regular file: a pipe in the log's place would block the reader.
    return {status, std::filesystem::is_regular_file(log) ? readFile(log) : std::string()};
}

}  // namespace

ProgramRun runProgramWith(const TempDir& dir, const std::string& script, const std::string& environment,
                          const std::string& launcher)
{
    const int raw = std::system(programCommand(dir, script, environment, launcher).c_str());
    // As exec put the command in the shell's place, death by a signal is not seen as an exit and
    // gives -1, not a shell's 128 plus the signal number.
    return resultOf(dir, WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
}

// Keeps only a reference to dir, which must outlive this object. The script file is written while
// the arguments are built, before the child process exists.
RunningProgram::RunningProgram(const TempDir& dir, const std::string& script, const std::string& environment)
    : dir_(dir), process_({"sh", "-c", programCommand(dir, script, environment, "")})
{
}

bool RunningProgram::awaitRecord(const std::string& record, const std::string& line, int limitMs)
{
    return process_.awaitFiles(
        dir_.path(),
        [&] {
            // The record is read afresh on each check, and a prefix is enough: "sound" finds the
            // line "12 sound x".
            for (const std::string& text : recordLines(record))
                if (text.rfind(line, 0) == 0) return true;
            return false;
        },
        limitMs);
}

ProgramRun RunningProgram::awaitEnd(int limitMs, int& waitStatus)
{
    waitStatus = process_.awaitEnd(limitMs);
    // Running out of time and death by a signal both give status -1; waitStatus tells them apart.
    return resultOf(dir_, waitStatus != -1 && WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1);
}

ProgramRun runProgram(const TempDir& dir, const std::string& script, const std::string& environment,
                      const std::string& launcher)
{
    // The SDL settings come last so that they win over the same names in environment.
    return runProgramWith(
        dir, script, environment + " SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy", launcher);
}

Script& Script::at(int frame)
{
    frame_ = frame;
    return *this;
}

Script& Script::wait(int frames)
{
    frame_ += frames;
    return *this;
}

Script& Script::step(const std::string& command)
{
    text_ << frame_ << ' ' << command << '\n';
    return *this;
}

Script& Script::mouse(int x, int y) { return step("mouse " + std::to_string(x) + " " + std::to_string(y)); }

// From frame 10 the pointer moves at 10, the button goes down at 11 and up at 12, and the next
// step falls on 20.
Script& Script::click(int x, int y)
{
    mouse(x, y);
    wait(1).step("press left");
    wait(1).step("release left");
    return wait(8);
}

Script& Script::tap(const std::string& key)
{
    step("key down " + key);
    wait(1).step("key up " + key);
    return wait(5);
}

std::string mergedScript(const Script& a, const Script& b)
{
    const auto stepsOf = [](const Script& s) {
        std::vector<std::pair<int, std::string>> steps;
        std::istringstream in(s.text());
        // stoi stops at the space after the frame number; the line is kept whole, number included,
        // for the merged text.
        for (std::string line; std::getline(in, line);) steps.emplace_back(std::stoi(line), line);
        return steps;
    };
    std::vector<std::pair<int, std::string>> steps = stepsOf(a);
    const std::vector<std::pair<int, std::string>> more = stepsOf(b);
    steps.insert(steps.end(), more.begin(), more.end());
    // The sort must be stable: steps of one frame keep their order within each script, and a's
    // stay ahead of b's.
    std::stable_sort(steps.begin(), steps.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string text;
    for (const auto& step : steps) text += step.second + '\n';
    return text;
}

std::vector<std::string> menuRecord(const std::string& recordPath)
{
    std::vector<std::string> lines;
    for (std::string line : recordLines(recordPath)) {
        // Tested before the prefix below, which would drop this line too.
        if (line == "sound buttonclic.ogg 100") line = "click";
        else if (line.rfind("sound ", 0) == 0) continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::pair<int, std::string>> framedRecord(const std::string& path)
{
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(readFile(path));
    for (std::string text; std::getline(in, text);) {
        // Splits at the first space only, so "12 key down a" gives 12 and "key down a"; a line
        // with no space is skipped.
        const std::size_t space = text.find(' ');
        if (space == std::string::npos) continue;
        lines.emplace_back(std::atoi(text.c_str()), text.substr(space + 1));
    }
    return lines;
}

std::vector<std::string> recordLines(const std::string& recordPath)
{
    std::vector<std::string> lines;
    for (auto& [frame, text] : framedRecord(recordPath)) lines.push_back(std::move(text));
    return lines;
}

std::vector<int> framesOf(const std::string& path, const std::string& line)
{
    std::vector<int> frames;
    for (const auto& [frame, text] : framedRecord(path))
        if (text == line) frames.push_back(frame);
    return frames;
}

int frameOf(const std::string& recordPath, const std::string& line, int after)
{
    for (int frame : framesOf(recordPath, line))
        if (frame > after) return frame;
    return -1;
}

::testing::AssertionResult inOrder(const std::vector<std::string>& lines, const std::vector<std::string>& landmarks)
{
    std::size_t at = 0;
    for (const std::string& mark : landmarks) {
        while (at < lines.size() && lines[at] != mark) ++at;
        if (at == lines.size()) return ::testing::AssertionFailure() << "missing or out of order: " << mark;
        // Steps past the matched line, so a landmark named twice needs two lines. For lines A X B,
        // the landmarks B, A fail at A.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

int brightness(std::uint32_t rgb) { return std::max({int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)}); }

Shot::Shot(const std::string& path) : path_(path) { ok_ = plat::test::loadPicture(path, width_, height_, pixels_); }

::testing::AssertionResult Shot::near(int x, int y, std::uint32_t rgb, int tolerance) const
{
    // Keeps the whole 5 x 5 block inside the picture: at a width of 800, x may run from 2 to 797.
    if (x < 2 || y < 2 || x + 2 >= width_ || y + 2 >= height_) return ::testing::AssertionFailure() << "off the frame";
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::uint32_t got = at(x + dx, y + dy);
            for (int shift : {16, 8, 0}) {
                const int a = static_cast<int>((got >> shift) & 0xFF);
                const int b = static_cast<int>((rgb >> shift) & 0xFF);
                if (std::abs(a - b) > tolerance) {
                    char text[160];
                    std::snprintf(text, sizeof text, "%s: pixel (%d, %d) is %06X, not near %06X", path_.c_str(), x + dx,
                                  y + dy, got, rgb);
                    return ::testing::AssertionFailure() << text;
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

void keepScreenshots(const TempDir& run, const std::string& folder)
{
    namespace fs = std::filesystem;
    const fs::path to = fs::path(VORL_TEST_BUILD_DIR) / "test-failures" / folder;
    fs::create_directories(to);
    // Looks only at the top level of the run's folder; a picture already kept under the same name
    // is replaced.
    for (const auto& entry : fs::directory_iterator(run.path()))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace vorl::testkit
