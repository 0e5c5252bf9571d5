#include "engine/input/InputManager.h"

#include "KInputDevices.h"
#include "Platform.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventManager.h"

namespace vorl {

namespace {

// The kit reports client pixels; the low 16 bits are kept as a signed value,
// so a pointer dragged left of or above the window reads negative.
float clientCoordinate(int raw)
{
    return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(raw & 0xffff)));
}

}  // namespace

InputManager::InputManager() = default;

InputManager::~InputManager()
{
    try {
        InputManager::release();
    } catch (const Exception&) {
    }
}

void InputManager::init()
{
    Object::init();
    for (int key = 0; key < kKeyCount; ++key) {
        keyNames_[key] = plat::kKeyNames[key];
        nameIndex_[keyNames_[key]] = key;
    }
    for (int j = 0; j < kJoystickCount; ++j) joystickCaptured_[j] = KInputDevices::captureJoystick(j);
    // Room for a busy frame, so that frames with few changes do not grow it.
    frameEvents_.reserve(32);
}

void InputManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting InputManager", 3);
    bindings_.clear();
    nameIndex_.clear();
    Object::release();
}

void InputManager::update()
{
    checkInit();
    frameEvents_.clear();  // left over only when a handler threw in the last frame
    previousMouse_ = mouse_;
    pollKeys();
    pollJoysticks();
    pollMouse();
    describeFrame();
    postEvents();
}

void InputManager::pollKeys()
{
    for (int key = 0; key < kKeyCount; ++key) {
        const bool down = KInputDevices::isKeyDown(key);
        if (down == keys_[key].held) continue;
        keys_[key].held = down;
        frameEvents_.push_back(std::make_unique<KeyEvent>(down ? 2 : 1, key));
    }
}

void InputManager::pollJoysticks()
{
    for (int j = 0; j < kJoystickCount; ++j) {
        if (!joystickCaptured_[j]) continue;
        for (int input = 0; input < kJoystickInputs; ++input) {
            bool down = false;
            switch (input) {
            case kJoyUp: down = KInputDevices::isJoystickUp(j); break;
            case kJoyDown: down = KInputDevices::isJoystickDown(j); break;
            case kJoyLeft: down = KInputDevices::isJoystickLeft(j); break;
            case kJoyRight: down = KInputDevices::isJoystickRight(j); break;
            default: down = KInputDevices::isJoystickButtonDown(j, 1u << input); break;
            }
            InputState& rec = joysticks_[j][input];
            if (down == rec.held) continue;
            rec.held = down;
            frameEvents_.push_back(std::make_unique<JoypadEvent>(down ? 2 : 1, j, input));
        }
    }
}

void InputManager::pollMouse()
{
    mouse_.x = clientCoordinate(KInputDevices::getMouseX());
    mouse_.y = clientCoordinate(KInputDevices::getMouseY());
    // Both buttons are read before any event is made, so every mouse event of
    // the frame carries this poll's state of both.
    const bool left = KInputDevices::isLeftButtonDown();
    const bool right = KInputDevices::isRightButtonDown();
    const Vector2 now(mouse_.x, mouse_.y);
    const Vector2 before(previousMouse_.x, previousMouse_.y);
    // A press is where the button went down: a quick hand has moved on by
    // the time of the poll, and the move comes after it in this frame.
    const auto pressedAt = [&now](bool leftButton) {
        int x = 0, y = 0;
        if (!KInputDevices::getPressPosition(leftButton, x, y)) return now;
        return Vector2(clientCoordinate(x), clientCoordinate(y));
    };
    if (left != mouse_.left.held) {
        mouse_.left.held = left;
        const int code = left ? MouseEvent::LEFT_PRESSED : MouseEvent::LEFT_RELEASED;
        frameEvents_.push_back(std::make_unique<MouseEvent>(code, left ? pressedAt(true) : now, left, right, before));
    }
    if (right != mouse_.right.held) {
        mouse_.right.held = right;
        const int code = right ? MouseEvent::RIGHT_PRESSED : MouseEvent::RIGHT_RELEASED;
        frameEvents_.push_back(std::make_unique<MouseEvent>(code, right ? pressedAt(false) : now, left, right, before));
    }
    if (mouse_.x != previousMouse_.x || mouse_.y != previousMouse_.y)
        frameEvents_.push_back(std::make_unique<MouseEvent>(MouseEvent::MOVED, now, left, right, before));
}

void InputManager::postEvents()
{
    if (frameEvents_.empty()) return;
    Engine* engine = Singleton<Engine>::instance();
    EventManager* first = Singleton<EventManager>::instance();
    // Each caster owns and deletes what it is handed; what is still in the
    // list when a handler throws is deleted with the list.
    for (std::unique_ptr<Event>& slot : frameEvents_) {
        Event* event = slot.release();
        if (event->getType() == Event::JOYPAD) engine->cast(this, event);
        else first->cast(this, event);
    }
    frameEvents_.clear();
}

}  // namespace vorl
