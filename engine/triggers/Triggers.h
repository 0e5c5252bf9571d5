#pragma once
// The ready-made triggers. Each takes a delay or duration d in ms and runs
// from the game clock's time at construction to d ms later (LoadStream: the
// engine clock's).
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/events/Event.h"
#include "engine/triggers/Trigger.h"
#include "engine/variables/Variable.h"

class KGameWindow;

namespace vorl {

class EventListener;
class Overlay;
class Sprite;
class Sound;

// Plays a sound at its end; a null sound does nothing. Its times are taken
// on the engine clock.
class LoadStream : public Trigger {
public:
    LoadStream(Sound* sound, std::uint32_t d);

    void finish(std::uint32_t now) override;
    int getType() const override { return 1; }

private:
    Sound* sound_;
};

// Fades the frame: with the direction flag from normal to black, else from
// black to normal, over d ms. With the bounce flag its finish adds the
// opposite fade of the same duration.
class Fade : public Trigger {
public:
    Fade(bool toBlack, std::uint32_t d, bool bounce);

    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    int getType() const override { return 1; }

    // The level last handed to the window (1 normal, 0 black).
    float getLevel() const { return level_; }

protected:
    // The fade back that a bouncing fade adds at its end: the opposite
    // direction over d ms, without a bounce.
    virtual Fade* makeReturn(std::uint32_t d) const { return new Fade(!toBlack_, d, false); }
    bool fadesToBlack() const { return toBlack_; }

private:
    void setLevel(float level);

    KGameWindow* window_;
    bool toBlack_;
    bool bounce_;
    float level_ = 1.0f;
};

// Casts its event through the Engine at its end. It owns the event until
// then; an event never cast is deleted with the trigger.
class DelayedEventTrigger : public Trigger, public EventSender {
public:
    DelayedEventTrigger(Event* event, std::uint32_t d);
    ~DelayedEventTrigger() override;

    void finish(std::uint32_t now) override;
    int getType() const override { return 3; }

private:
    Event* event_;
};

// Wakes a listener at its end: handleEvent with this trigger as sender and a
// plain event of code kCode that lives only during the call.
class AlarmTrigger : public Trigger, public EventSender {
public:
    static constexpr int kCode = 0x7FFFFFFF;

    AlarmTrigger(EventListener* listener, std::uint32_t d);

    void finish(std::uint32_t now) override;
    int getType() const override { return 4; }

private:
    EventListener* listener_;
};

// Shows or hides an overlay at its end; a null overlay does nothing.
class OverlayVisibilityTrigger : public Trigger {
public:
    OverlayVisibilityTrigger(Overlay* overlay, std::uint32_t d, bool hide);

    void finish(std::uint32_t now) override;
    int getType() const override { return 5; }

private:
    Overlay* overlay_;
    bool hide_;
};

// Moves an overlay's top-left corner in a straight line from one point to
// another over d ms, and sets the end point exactly at its end. Throws on a
// null overlay.
class OverlayMoverTrigger : public Trigger {
public:
    OverlayMoverTrigger(Overlay* overlay, std::uint32_t d, const Vector2& from, const Vector2& to);

    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    int getType() const override { return 6; }

private:
    Overlay* overlay_;
    Vector2 from_;
    Vector2 to_;
};

// Turns and zooms a sprite linearly from its start to its end values over
// d ms, and sets the end values exactly at its end. Throws on a null sprite.
class SpriteTransformerTrigger : public Trigger {
public:
    SpriteTransformerTrigger(Sprite* sprite, std::uint32_t d, float startAngle, float endAngle, float startZoom,
                             float endZoom);

    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    int getType() const override { return 7; }

private:
    Sprite* sprite_;
    float startAngle_, endAngle_;
    float startZoom_, endZoom_;
};

// Sets a named variable at its end, by the type code (1 INT, 2 FLOAT,
// 3 STRING, 4 BOOL, 5 VECTOR2; any other code sets nothing). The value must
// hold the type the code names: a mismatch throws here, where the trigger is
// made.
class VariableToggleTrigger : public Trigger {
public:
    VariableToggleTrigger(int type, std::string name, Variable value, std::uint32_t d);

    void finish(std::uint32_t now) override;
    int getType() const override { return 8; }

private:
    std::string name_;
    Variable value_;
    int type_;
};

// Deletes an object at its end (or earlier, when a game event under its mask
// kills it). The object is typed at construction, so any class will do; it
// is not deleted when the trigger is deleted without finishing.
class DeleteObjectTrigger : public KillableTrigger {
public:
    template <class T>
    DeleteObjectTrigger(T* object, int mask, std::uint32_t d)
        : DeleteObjectTrigger(static_cast<void*>(object), &deleteAs<T>, mask, d)
    {
    }

    void finish(std::uint32_t now) override;
    int getType() const override { return 10; }

private:
    using Deleter = void (*)(void*);
    template <class T>
    static void deleteAs(void* object)
    {
        delete static_cast<T*>(object);
    }
    DeleteObjectTrigger(void* object, Deleter deleter, int mask, std::uint32_t d);

    void* object_;
    Deleter deleter_;
};

}  // namespace vorl
