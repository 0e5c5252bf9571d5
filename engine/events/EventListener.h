#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/events/Event.h"

namespace vorl {

class EventManager;

// Base of every listener. The registration bits record which dispatcher list
// the listener is in; the mask is the codes it asks for. init starts
// listening when the mask is not 0; release and destruction stop it.
class EventListener : public Object {
public:
    enum Bits : std::uint32_t {
        KEY_BIT = 0x01,
        MOUSE_BIT = 0x02,
        GAME_BIT = 0x04,
        APP_BIT = 0x08,
        GUI_BIT = 0x10,
        BIND_BIT = 0x20,
        JOYPAD_BIT = 0x40,
    };

    explicit EventListener(int mask = 0) : mask_(mask) {}
    ~EventListener() override = default;

    void release() override;
    virtual void listen(int mask) {}
    virtual void unlisten() {}
    // True when handled. The event stays owned by the caller.
    virtual bool handleEvent(EventSender* sender, Event* event) = 0;

    int getMask() const { return mask_; }
    std::uint32_t getRegistrationBits() const { return bits_; }

protected:
    void startListening();  // init's second half: listen(mask) when the mask is not 0

    // Joins a list unless the bit is set already (the mask then stays).
    template <class Target>
    void join(std::uint32_t bit, Target* target, void (Target::*add)(EventListener*, int), int mask)
    {
        if (bits_ & bit) return;
        (target->*add)(this, mask);
        bits_ |= bit;
        mask_ = mask;
    }
    // Leaves a list when the bit is set; a null target (a manager already
    // gone at shutdown) only clears the bit.
    template <class Target>
    void leave(std::uint32_t bit, Target* target, void (Target::*remove)(EventListener*, int))
    {
        if (!(bits_ & bit)) return;
        if (target != nullptr) (target->*remove)(this, mask_);
        bits_ &= ~bit;
    }

    std::uint32_t bits_ = 0;
    int mask_;
};

// First-stage kinds: the EventManager singleton's lists.
class _KeyListener : public EventListener {
public:
    explicit _KeyListener(int mask = 0) : EventListener(mask) {}
    ~_KeyListener() override;
    void init() override;
    void listen(int mask) override;
    void unlisten() override;

protected:
    virtual EventManager* keyTarget(bool mustExist);
};

class _MouseListener : public EventListener {
public:
    explicit _MouseListener(int mask = 0) : EventListener(mask) {}
    ~_MouseListener() override;
    void init() override;
    void listen(int mask) override;
    void unlisten() override;

protected:
    virtual EventManager* mouseTarget(bool mustExist);
};

class _AppListener : public EventListener {
public:
    explicit _AppListener(int mask = 0) : EventListener(mask) {}
    ~_AppListener() override;
    void init() override;
    void listen(int mask) override;
    void unlisten() override;

protected:
    virtual EventManager* appTarget(bool mustExist);
};

// Second-stage kinds: the Engine's own key, mouse and application lists,
// which get the input that no screen handled.
class KeyListener : public _KeyListener {
public:
    explicit KeyListener(int mask = 0) : _KeyListener(mask) {}
    ~KeyListener() override;

protected:
    EventManager* keyTarget(bool mustExist) override;
};

class MouseListener : public _MouseListener {
public:
    explicit MouseListener(int mask = 0) : _MouseListener(mask) {}
    ~MouseListener() override;

protected:
    EventManager* mouseTarget(bool mustExist) override;
};

class AppListener : public _AppListener {
public:
    explicit AppListener(int mask = 0) : _AppListener(mask) {}
    ~AppListener() override;

protected:
    EventManager* appTarget(bool mustExist) override;
};

// The Engine's game list.
class GameListener : public EventListener {
public:
    explicit GameListener(int mask = 0) : EventListener(mask) {}
    ~GameListener() override;
    void init() override;
    void listen(int mask) override;
    void unlisten() override;
};

// The Engine's joypad list.
class JoypadListener : public EventListener {
public:
    explicit JoypadListener(int mask = 0) : EventListener(mask) {}
    ~JoypadListener() override;
    void init() override;
    void listen(int mask) override;
    void unlisten() override;
};

// The Engine's bind list, always with mask 0xfffffff.
class BindListener : public EventListener {
public:
    static constexpr int kMask = 0xfffffff;
    BindListener() : EventListener(0) {}
    ~BindListener() override;
    void init() override;
    void unlisten() override;
    virtual void listenAll();
};

}  // namespace vorl
