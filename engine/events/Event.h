#pragma once
#include <string>

#include "engine/core/Geometry.h"

namespace vorl {

// An event: an integer code matched bit-wise against listeners' masks.
// Events are made with new by their sender, handed to exactly one caster,
// and deleted by it (through this base) after delivery. A listener never
// keeps or deletes one.
class Event {
public:
    enum Type { PLAIN = 0, KEY = 1, MOUSE = 2, JOYPAD = 3, APP = 4, GAME = 5, GUI = 6, BIND = 7 };

    explicit Event(int code) : code_(code) {}
    virtual ~Event() = default;
    virtual int getType() const { return PLAIN; }
    int getCode() const { return code_; }

private:
    int code_;
};

// Codes 1 released, 2 pressed; key is the key-table index 0..92.
class KeyEvent : public Event {
public:
    KeyEvent(int code, int key) : Event(code), key_(key) {}
    int getType() const override { return KEY; }
    int getKey() const { return key_; }

private:
    int key_;
};

// Codes 1 left released, 2 left pressed, 4 right released, 8 right pressed,
// 16 moved. Positions in window pixels; previous is last frame's position.
class MouseEvent : public Event {
public:
    enum { LEFT_RELEASED = 1, LEFT_PRESSED = 2, RIGHT_RELEASED = 4, RIGHT_PRESSED = 8, MOVED = 16 };
    MouseEvent(int code, const Vector2& position, bool leftHeld, bool rightHeld, const Vector2& previous)
        : Event(code), x_(position.x), y_(position.y), previousX_(previous.x), previousY_(previous.y), left_(leftHeld),
          right_(rightHeld)
    {
    }
    int getType() const override { return MOUSE; }
    Vector2 getPosition() const { return {x_, y_}; }
    Vector2 getPreviousPosition() const { return {previousX_, previousY_}; }
    float getX() const { return x_; }
    float getY() const { return y_; }
    bool isLeftHeld() const { return left_; }
    bool isRightHeld() const { return right_; }

private:
    float x_, y_, previousX_, previousY_;
    bool left_, right_;
};

// Codes 1 released, 2 pressed; input 0..31 a button, 32 up, 33 down,
// 34 left, 35 right; joystick 0 or 1.
class JoypadEvent : public Event {
public:
    JoypadEvent(int code, int joystick, int input) : Event(code), input_(input), joystick_(joystick) {}
    int getType() const override { return JOYPAD; }
    int getInput() const { return input_; }
    int getJoystick() const { return joystick_; }

private:
    int input_;
    int joystick_;
};

// Codes 1 quit, 2 window activated, 4 window deactivated.
class AppEvent : public Event {
public:
    enum { QUIT = 1, ACTIVATED = 2, DEACTIVATED = 4 };
    explicit AppEvent(int code) : Event(code) {}
    int getType() const override { return APP; }
};

class GameEvent : public Event {
public:
    explicit GameEvent(int code) : Event(code) {}
    int getType() const override { return GAME; }
};

class GuiEvent : public Event {
public:
    explicit GuiEvent(int code) : Event(code) {}
    int getType() const override { return GUI; }
};

// Fired by an input binding; the code is always 1.
class BindEvent : public Event {
public:
    explicit BindEvent(std::string name) : Event(1), name_(std::move(name)) {}
    int getType() const override { return BIND; }
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

// Whatever passes itself as an event's sender.
class EventSender {
public:
    virtual ~EventSender() = default;
};

// Takes ownership of an event, delivers it and deletes it.
class EventCaster : public EventSender {
public:
    virtual void cast(EventSender* sender, Event* event) = 0;
};

}  // namespace vorl
