#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"
#include "engine/events/Event.h"

namespace vorl {

// One key, joystick input or mouse button as the manager last saw it. Times
// are engine-clock milliseconds.
struct InputState {
    bool held = false;
    std::int32_t pressTime = 0;
    std::int32_t lastShortPress = 0;  // when the last short press was reported
};

struct MouseState {
    float x = 0.0f;
    float y = 0.0f;
    InputState left;
    InputState right;
};

// A named combination of event strings that must all occur in one frame.
// With a script, firing hands the script to the script hook instead of
// sending a bind event.
struct Binding {
    Binding() = default;
    Binding(std::string firstString, std::string scriptText)
        : first(std::move(firstString)), script(std::move(scriptText))
    {
    }
    std::string first;
    std::string script;
    std::vector<std::string> further;
};

// The engine's only source of input. Once a frame it polls the 93 keys of
// the key table, two joysticks and the mouse, turns every change into an
// event, describes the frame as event strings ("keyb0.space.press",
// "mouse0.+x"), fires the bindings those strings satisfy, and then posts the
// frame's events: key and mouse events on the EventManager singleton, joypad
// events on the Engine. Input is sampled: a press and release between two
// polls is not seen.
class InputManager : public Object, public EventSender {
public:
    static constexpr int kKeyCount = 93;
    static constexpr int kJoystickCount = 2;
    static constexpr int kJoystickInputs = 36;  // 0..31 buttons, 32 up, 33 down, 34 left, 35 right
    static constexpr int kJoyUp = 32, kJoyDown = 33, kJoyLeft = 34, kJoyRight = 35;
    static constexpr std::uint32_t kShortPressMs = 250;
    static constexpr std::uint32_t kDoublePressMs = 500;

    InputManager();
    ~InputManager() override;

    // Fills the key names and their index and captures the joysticks.
    void init() override;
    // Logs "Deleting InputManager" and drops every binding.
    void release() override;

    // The frame's poll, description, bindings and posting, in that order.
    void update();

    // While set, the EventManager gives mouse events to the GUI cursor alone
    // and key events to nobody; this manager goes on polling and binding.
    bool& inputLock() { return inputLock_; }
    Vector2 getMousePosition() const { return {mouse_.x, mouse_.y}; }
    // Whether the key of that table index was held at the last poll; false
    // outside the table.
    bool isKeyHeld(int key) const { return key >= 0 && key < kKeyCount && keys_[key].held; }

    // eventStrings: event strings joined by "&". Throws the usage message on
    // the first string the grammar refuses; refuses (with a log line) a
    // string the grammar accepts but that no frame can contain. A binding of
    // the same name is replaced.
    void bind(const std::string& eventStrings, const std::string& name, const std::string& script);
    void unbindAll();
    bool checkEventString(const std::string& eventString) const;

    static const char* const kUsage;

private:
    void pollKeys();
    void pollJoysticks();
    void pollMouse();
    // The event strings of the frame's events and held inputs, then the
    // bindings they satisfy.
    void describeFrame();
    void addEventStrings(const Event& event, std::uint32_t now);
    void addPressStrings(const std::string& base, InputState& rec, bool pressed, std::uint32_t now);
    void addLongPressStrings(std::uint32_t now);
    void fireBindings();
    void postEvents();
    // The string as a frame would carry it, for a string the grammar
    // accepted; empty when it can never occur.
    std::string frameForm(const std::string& eventString) const;

    bool joystickCaptured_[kJoystickCount] = {false, false};
    bool inputLock_ = false;
    InputState keys_[kKeyCount];
    InputState joysticks_[kJoystickCount][kJoystickInputs];
    MouseState mouse_;
    MouseState previousMouse_;
    std::string keyNames_[kKeyCount];
    std::map<std::string, int> nameIndex_;
    std::map<std::string, Binding> bindings_;
    std::int32_t longPressMs_ = 2000;

    // The frame's events in the order of making, and its strings.
    std::vector<std::unique_ptr<Event>> frameEvents_;
    std::set<std::string> frameStrings_;
};

}  // namespace vorl
