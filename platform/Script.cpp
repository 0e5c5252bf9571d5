// Scripted runs: steps keyed by frame number that drive the input, the window
// events, the clock and screenshots (the format is described in Headless.h).
#include "Headless.h"
#include "Internal.h"
#include "Platform.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// One value per action, not per script word: "press"/"release" and "key down"/"key up" are told
// apart while parsing, so a step's numbers hold only operands.
enum class Command {
    ClockFake,
    Mouse,
    Press,
    Release,
    KeyDown,
    KeyUp,
    Deactivate,
    Activate,
    Close,
    Screenshot,
    Census
};

// One parsed line. What a and b hold depends on the command: X and Y for Mouse, 1 for left or 0
// for right in a for Press and Release, the key index in a for KeyDown and KeyUp. Only Screenshot
// uses file.
struct Step {
    int frame = 0;
    Command command = Command::Close;
    int a = 0;
    int b = 0;
    std::string file;
};

// The loaded script and how far it has run. The steps are in non-decreasing frame order, those
// before next have been applied, and frame counts the frames started, so it is also the number the
// next frame will get.
struct Script {
    bool active = false;
    std::string file;
    std::vector<Step> steps;
    std::size_t next = 0;
    int frame = 0;
};

Script& script()
{
    static Script s;
    return s;
}

// Accepts a token only if all of it is one decimal number within lo..hi; out is left alone on
// failure. "12x" is refused because parsing stops at the x, short of the end.
bool parseInt(const std::string& token, long long lo, long long hi, int& out)
{
    long long v = 0;
    const char* first = token.data();
    const char* last = first + token.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    // The range is checked on the wide value, before the cast to int could change it.
    if (ec != std::errc() || ptr != last || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool endsWithPng(const std::string& name)
{
    // At least one character must come before the extension, so ".png" alone is refused.
    if (name.size() < 5) return false;
    std::string tail = name.substr(name.size() - 4);
    // tolower is undefined for negative values, which a plain char above 127 can be, hence the
    // cast to unsigned char.
    for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return tail == ".png";
}

// Parses one line into a step; answers false with the reason in error.
// A blank or comment-only line gives no step and answers true.
bool parseLine(std::string line, std::vector<Step>& steps, std::string& error)
{
    // A '#' starts a comment anywhere, even inside a word: "5 screenshot a#1.png" is cut to "5
    // screenshot a" and then refused for its ending.
    const std::size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::vector<std::string> t;
    for (std::string w; in >> w;) t.push_back(w);
    if (t.empty()) return true;

    Step step;
    if (!parseInt(t[0], 0, 0x7fffffff, step.frame)) {
        error = "expected a frame number, got '" + t[0] + "'";
        return false;
    }
    // runScriptFrame looks only at the next step, so an earlier frame placed after a later one
    // would run late. Equal frames are allowed and keep their order in the text.
    if (!steps.empty() && step.frame < steps.back().frame) {
        error = "frame " + t[0] + " comes after frame " + std::to_string(steps.back().frame);
        return false;
    }
    if (t.size() < 2) {
        error = "missing command after the frame number";
        return false;
    }
    const std::string& cmd = t[1];
    // Words after the command: "4 mouse 10 20" gives 2. Each branch tests this count before it
    // touches t[2] or t[3], which may not exist.
    const std::size_t args = t.size() - 2;
    auto noArgs = [&](Command c) {
        if (args != 0) {
            error = "'" + cmd + "' takes no arguments";
            return false;
        }
        step.command = c;
        return true;
    };

    if (cmd == "clock") {
        if (args != 1 || t[2] != "fake") {
            error = "'clock' takes one argument: fake";
            return false;
        }
        step.command = Command::ClockFake;
    } else if (cmd == "mouse") {
        if (args != 2 || !parseInt(t[2], -32768, 32767, step.a) || !parseInt(t[3], -32768, 32767, step.b)) {
            error = "'mouse' takes two whole numbers X Y";
            return false;
        }
        step.command = Command::Mouse;
    } else if (cmd == "press" || cmd == "release") {
        if (args != 1 || (t[2] != "left" && t[2] != "right")) {
            error = "'" + cmd + "' takes one argument: left or right";
            return false;
        }
        step.command = cmd == "press" ? Command::Press : Command::Release;
        step.a = t[2] == "left" ? 1 : 0;
    } else if (cmd == "key") {
        if (args != 2 || (t[2] != "down" && t[2] != "up")) {
            error = "'key' takes down or up and a key name";
            return false;
        }
        // A negative index is refused here because apply() uses the number directly as an index
        // into the key states.
        step.a = plat::keyIndex(t[3]);
        if (step.a < 0) {
            error = "unknown key name '" + t[3] + "'";
            return false;
        }
        step.command = t[2] == "down" ? Command::KeyDown : Command::KeyUp;
    } else if (cmd == "deactivate") {
        if (!noArgs(Command::Deactivate)) return false;
    } else if (cmd == "activate") {
        if (!noArgs(Command::Activate)) return false;
    } else if (cmd == "census") {
        if (!noArgs(Command::Census)) return false;
    } else if (cmd == "close") {
        if (!noArgs(Command::Close)) return false;
    } else if (cmd == "screenshot") {
        if (args != 1 || !endsWithPng(t[2])) {
            error = "'screenshot' takes one file name ending in .png";
            return false;
        }
        step.command = Command::Screenshot;
        step.file = t[2];
    } else {
        error = "unknown command '" + cmd + "'";
        return false;
    }
    // Reached only when every check has passed, so a refused line adds no step.
    steps.push_back(std::move(step));
    return true;
}

void apply(const Step& s)
{
    plat::detail::ScriptedInput& in = plat::detail::scriptedInput();
    switch (s.command) {
    case Command::ClockFake:
        // This step can be applied twice, at start-up and again in frame 0. The test keeps the
        // second time from restarting a fake clock that is already running.
        if (!plat::test::isFakeClock()) plat::test::useFakeClock(static_cast<std::uint32_t>(plat::detail::nowMs()));
        plat::test::setPacing(plat::test::Pacing::AdvanceToDeadline);
        break;
    case Command::Mouse:
        in.mouseX = s.a;
        in.mouseY = s.b;
        break;
    case Command::Press:
    case Command::Release: plat::detail::setScriptedButton(s.a != 0, s.command == Command::Press, false); break;
    case Command::KeyDown:
    case Command::KeyUp: in.keys[s.a] = s.command == Command::KeyDown; break;
    case Command::Deactivate: plat::test::postActivation(false); break;
    case Command::Activate: plat::test::postActivation(true); break;
    case Command::Close: plat::test::postClose(); break;
    case Command::Screenshot: plat::detail::pendingScreenshots().push_back(s.file); break;
    case Command::Census: plat::recordCensus("frame"); break;
    }
}

// Frames seen with no script loaded, for the event record.
int& unscriptedFrames()
{
    static int frames = 0;
    return frames;
}

}  // namespace

namespace plat::detail {

bool scriptActive() { return script().active; }

// Called once at the start of each frame; the other frame queries depend on its counting.
void runScriptFrame()
{
    Script& s = script();
    if (!s.active) {
        ++unscriptedFrames();
        return;
    }
    // The first call handles frame 0. With steps at frames 0, 0 and 3, the first call applies two,
    // the next two calls none, and the fourth applies the last.
    const int frame = s.frame++;
    while (s.next < s.steps.size() && s.steps[s.next].frame <= frame) apply(s.steps[s.next++]);
}

// False both when every step has been applied and when no script is loaded.
bool scriptHasMoreSteps() { return script().active && script().next < script().steps.size(); }

const std::string& scriptFile() { return script().file; }

// The counters hold frames started, so the frame in progress is one less: 1 after the first call
// means frame 0. Before any frame it also answers 0.
int currentFrame()
{
    const Script& s = script();
    const int started = s.active ? s.frame : unscriptedFrames();
    return started > 0 ? started - 1 : 0;
}

void clearScript()
{
    script() = Script{};
    unscriptedFrames() = 0;
}

void loadScriptFromEnvironment()
{
    const char* path = std::getenv("VORL_SCRIPT");
    // Unset and empty both mean a run without a script; a script that is named but cannot be
    // loaded ends the program with status 2.
    if (!path || !*path) return;
    std::string error;
    if (!plat::test::loadScript(path, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    // A script that puts the clock on the fake one in its first frame has
    // it so from start-up on: the engine's clock, started before the first
    // frame, then reads the fake clock too, and a run goes the same way
    // every time, to the millisecond.
    for (const Step& step : script().steps)
        if (step.frame == 0 && step.command == Command::ClockFake) apply(step);
}

}  // namespace plat::detail

namespace plat::test {

// Parses into a local list and replaces the current script only once every line is good, so a
// failure leaves the earlier script and its progress untouched. Text without steps still makes an
// active script.
bool loadScriptText(const std::string& text, const std::string& fileName, std::string& error)
{
    std::vector<Step> steps;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string why;
        if (!parseLine(line, steps, why)) {
            // Blank and comment lines are counted too, so the number matches the text, as in
            // "run.txt:3: missing command after the frame number".
            error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
            return false;
        }
    }
    Script& s = script();
    s = Script{};
    s.active = true;
    s.file = fileName;
    s.steps = std::move(steps);
    detail::scriptedInput().active = true;
    return true;
}

bool scriptHasStepsLeft() { return detail::scriptHasMoreSteps(); }

// Between frames this is the number the coming frame will get, one more than currentFrame() once a
// frame has started.
int nextFrame() { return script().active ? script().frame : unscriptedFrames(); }

bool loadScript(const std::string& path, std::string& error)
{
    // A folder opens as an empty stream: it would pass for a script with no
    // steps, and the run would never end.
    const DataFileCheck check = checkDataFile(path);
    // Any other result of the check goes on to the open below, which reports its own failure.
    if (check.kind == DataFileCheck::NOT_REGULAR || check.kind == DataFileCheck::TOO_LARGE) {
        error = path + ": cannot be read: " + check.problem;
        return false;
    }
    std::ifstream file(nativePath(path), std::ios::binary);
    if (!file) {
        error = path + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return loadScriptText(text.str(), path, error);
}

}  // namespace plat::test
