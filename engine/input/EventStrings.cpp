// The frame described as event strings, and the bindings they fire.
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "engine/input/ScriptManager.h"
#include "engine/input/TextInput.h"

namespace vorl {

const char* const InputManager::kUsage =
    "bind(): Wrong event string. Usage: [mouse0|keyb0].[ [+|-][x|y] ][ [b0|b1|'key'].[down|up|press|double|long] ]";

namespace {

// These endings match what addPressStrings and addLongPressStrings produce. A new action has to be
// added here as well as there, or bind will refuse it.
bool isAction(const std::string& part)
{
    return part == "down" || part == "up" || part == "press" || part == "double" || part == "long";
}

// A joystick input part: a direction, or "b" and a button number 0..31 read
// as "%d" reads it (leading blanks and a sign, text after it ignored). -1
// when it names no input.
int joystickInput(const std::string& part)
{
    if (part == "up") return InputManager::kJoyUp;
    if (part == "down") return InputManager::kJoyDown;
    if (part == "left") return InputManager::kJoyLeft;
    if (part == "right") return InputManager::kJoyRight;
    if (part.empty() || part[0] != 'b') return -1;
    const char* digits = part.c_str() + 1;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    const long number = std::strtol(digits, &end, 10);
    // A bare "b" leaves end at digits and is refused. The limit of 31 also keeps "b32" to "b35"
    // from being taken for the directions, which use those indexes.
    if (end == digits || errno == ERANGE || number < 0 || number > 31) return -1;
    return static_cast<int>(number);
}

// Gives the one spelling a frame uses for an input. joystickInput reads both "b5" and "b05" as 5,
// and 5 comes back as "b5".
std::string joystickInputName(int input)
{
    switch (input) {
    case InputManager::kJoyUp: return "up";
    case InputManager::kJoyDown: return "down";
    case InputManager::kJoyLeft: return "left";
    case InputManager::kJoyRight: return "right";
    default: return "b" + std::to_string(input);
    }
}

// Empty parts are dropped, so "keyb0..a.down" yields the same three parts as "keyb0.a.down".
std::vector<std::string> parts(const std::string& eventString)
{
    std::vector<std::string> out;
    tokenize(eventString, ".", out);
    return out;
}

}  // namespace

// Tests the grammar only and is looser than what a frame can contain; bind makes the stricter test
// with frameForm.
bool InputManager::checkEventString(const std::string& eventString) const
{
    const std::vector<std::string> p = parts(eventString);
    if (p.empty()) return false;
    if (p[0] == "keyb0") return p.size() == 3 && nameIndex_.count(p[1]) != 0 && isAction(p[2]);
    if (p[0] == "joy0" || p[0] == "joy1") return p.size() == 3 && joystickInput(p[1]) >= 0 && isAction(p[2]);
    if (p[0] == "mouse0") {
        // Only the first two characters of a movement part count, so "+xy" is accepted here and
        // cut to "+x" by frameForm.
        if (p.size() == 2)
            return p[1].size() >= 2 && (p[1][0] == '+' || p[1][0] == '-') && (p[1][1] == 'x' || p[1][1] == 'y');
        if (p.size() >= 3) return (p[1] == "b0" || p[1] == "b1") && isAction(p[2]);
    }
    return false;
}

// Rebuilds the string from its parsed parts in the spelling addEventStrings uses, so any
// difference from the input shows a string no frame holds. The parts are indexed without size
// checks, so call it only on a string checkEventString accepted.
std::string InputManager::frameForm(const std::string& eventString) const
{
    const std::vector<std::string> p = parts(eventString);
    if (p[0] == "mouse0" && p.size() == 2) return "mouse0." + p[1].substr(0, 2);
    if (p[0] == "joy0" || p[0] == "joy1") return p[0] + "." + joystickInputName(joystickInput(p[1])) + "." + p[2];
    return p[0] + "." + p[1] + "." + p[2];
}

void InputManager::bind(const std::string& eventStrings, const std::string& name, const std::string& script)
{
    checkInit();
    std::vector<std::string> strings;
    tokenize(eventStrings, "&", strings);
    // A binding needs at least one string: one with none would never fire.
    if (strings.empty()) throw Exception(kUsage);
    // All strings are checked before the table is touched, so a throw or a refusal leaves an
    // existing binding of that name as it was.
    for (const std::string& s : strings) {
        if (!checkEventString(s)) throw Exception(kUsage);
    }
    // Strings such as "keyb0..a.down", "joy0.b05.up" or "mouse0.+xy" pass the
    // grammar but are never among a frame's strings, so a binding on them
    // would never fire.
    for (const std::string& s : strings) {
        if (frameForm(s) != s) {
            Logger::log("bind(): event string \"" + s + "\" can never occur (it would read \"" + frameForm(s) +
                            "\"); binding " + name + " refused.",
                        1);
            return;
        }
    }
    Binding binding(strings.front(), script);
    binding.further.assign(strings.begin() + 1, strings.end());
    bindings_[name] = std::move(binding);
}

void InputManager::unbindAll()
{
    checkInit();
    bindings_.clear();
}

void InputManager::describeFrame()
{
    // One clock reading serves the whole frame, so every press time and duration in it is measured
    // against the same moment.
    const std::uint32_t now = Singleton<Engine>::instance()->getTime();
    for (const std::unique_ptr<Event>& event : frameEvents_) addEventStrings(*event, now);
    // Must follow the event loop: a key pressed in this frame is already held but gets its new
    // press time only there, and with the old time it could pass as a long press at once. A
    // negative limit turns long presses off.
    if (longPressMs_ >= 0) addLongPressStrings(now);
    if (!frameStrings_.empty()) {
        fireBindings();
        frameStrings_.clear();
    }
}

void InputManager::addEventStrings(const Event& event, std::uint32_t now)
{
    switch (event.getType()) {
    case Event::KEY: {
        const int key = static_cast<const KeyEvent&>(event).getKey();
        // Code 2 is a press and 1 a release, as pollKeys and pollJoysticks make them.
        addPressStrings("keyb0." + keyNames_[key], keys_[key], event.getCode() == 2, now);
        break;
    }
    case Event::JOYPAD: {
        const auto& pad = static_cast<const JoypadEvent&>(event);
        addPressStrings("joy" + std::to_string(pad.getJoystick()) + "." + joystickInputName(pad.getInput()),
                        joysticks_[pad.getJoystick()][pad.getInput()], event.getCode() == 2, now);
        break;
    }
    case Event::MOUSE: {
        const auto& mouse = static_cast<const MouseEvent&>(event);
        switch (event.getCode()) {
        case MouseEvent::LEFT_PRESSED:
        case MouseEvent::LEFT_RELEASED:
            addPressStrings("mouse0.b0", mouse_.left, event.getCode() == MouseEvent::LEFT_PRESSED, now);
            break;
        case MouseEvent::RIGHT_PRESSED:
        case MouseEvent::RIGHT_RELEASED:
            addPressStrings("mouse0.b1", mouse_.right, event.getCode() == MouseEvent::RIGHT_PRESSED, now);
            break;
        case MouseEvent::MOVED: {
            // A diagonal move inserts one string for each axis, and an axis that did not change
            // inserts none.
            const Vector2 was = mouse.getPreviousPosition();
            if (mouse.getX() < was.x) frameStrings_.insert("mouse0.-x");
            else if (mouse.getX() > was.x) frameStrings_.insert("mouse0.+x");
            if (mouse.getY() < was.y) frameStrings_.insert("mouse0.-y");
            else if (mouse.getY() > was.y) frameStrings_.insert("mouse0.+y");
            break;
        }
        default: break;
        }
        break;
    }
    default: break;
    }
}

// Turns one change of a key or button into strings and keeps the times in its record. A press
// yields only "down"; a release yields "up" and, when it was quick enough, "press" and perhaps
// "double".
void InputManager::addPressStrings(const std::string& base, InputState& rec, bool pressed, std::uint32_t now)
{
    if (pressed) {
        frameStrings_.insert(base + ".down");
        rec.pressTime = static_cast<std::int32_t>(now);
        return;
    }
    frameStrings_.insert(base + ".up");
    // With the limit at 250, a press at 1000 released at 1249 is short and one released at 1250 is
    // not. The unsigned subtraction stays right when the clock wraps. A longer hold returns here
    // and leaves lastShortPress alone.
    if (now - static_cast<std::uint32_t>(rec.pressTime) >= kShortPressMs) return;
    frameStrings_.insert(base + ".press");
    // Measured from release to release: short presses ending at 1100 and 1500 are 400 apart, so
    // the second is also a double. Since the time is renewed after every short press, a third
    // quick one counts as a double again.
    if (now - static_cast<std::uint32_t>(rec.lastShortPress) < kDoublePressMs) frameStrings_.insert(base + ".double");
    rec.lastShortPress = static_cast<std::int32_t>(now);
}

// Works from held state, not from events, so the string appears in every frame from the limit
// until release, and a binding on it alone fires each time.
void InputManager::addLongPressStrings(std::uint32_t now)
{
    const auto isLong = [&](const InputState& rec) {
        // The held test is needed because pressTime keeps its value after the release.
        return rec.held && now - static_cast<std::uint32_t>(rec.pressTime) >= static_cast<std::uint32_t>(longPressMs_);
    };
    for (int key = 0; key < kKeyCount; ++key) {
        if (isLong(keys_[key])) frameStrings_.insert("keyb0." + keyNames_[key] + ".long");
    }
    if (isLong(mouse_.left)) frameStrings_.insert("mouse0.b0.long");
    if (isLong(mouse_.right)) frameStrings_.insert("mouse0.b1.long");
    for (int j = 0; j < kJoystickCount; ++j) {
        if (!joystickCaptured_[j]) continue;
        for (int input = 0; input < kJoystickInputs; ++input) {
            if (isLong(joysticks_[j][input]))
                frameStrings_.insert("joy" + std::to_string(j) + "." + joystickInputName(input) + ".long");
        }
    }
}

// Fires each binding whose strings are all present in this frame. "keyb0.a.long&mouse0.b0.down"
// fires when the button goes down while the key has been held past the limit.
void InputManager::fireBindings()
{
    // The satisfied bindings are copied first: a bind listener may bind or
    // unbind from its handler, and the table must not change under the walk.
    std::vector<std::pair<std::string, std::string>> satisfied;
    for (const auto& [name, binding] : bindings_) {
        bool all = frameStrings_.count(binding.first) != 0;
        for (auto it = binding.further.begin(); all && it != binding.further.end(); ++it)
            all = frameStrings_.count(*it) != 0;
        if (all) satisfied.emplace_back(name, binding.script);
    }
    // Runs in name order, the order of the map. A binding removed by an earlier handler in this
    // loop still fires from its copy.
    for (auto& [name, script] : satisfied) {
        if (script.empty()) {
            // The Engine takes ownership of the new event and deletes it.
            Singleton<Engine>::instance()->cast(this, new BindEvent(name));
        } else if (Singleton<ScriptManager>::isCreated()) {
            Singleton<ScriptManager>::instance()->runScript(script);
        }
    }
}

}  // namespace vorl
