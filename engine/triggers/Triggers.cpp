/*
 * Carries out the effects of the ready-made triggers on sounds, the fade level, overlays, sprites,
 * variables, listeners and objects. Constructors fix the time span, and some check their
 * arguments; the effects then come from update and finish, which the TriggerManager calls. Gradual
 * triggers work out their value afresh from the time at each update, so uneven frames add up to no
 * error, and their finish sets the end value exactly. The others act in finish alone. Overlays,
 * sprites and listeners are held as plain pointers, so they must outlive the trigger's last
 * operation.
 */
#include "engine/triggers/Triggers.h"

#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/overlays/Overlay.h"
#include "engine/resources/Sound.h"
#include "engine/sprites/Sprite.h"
#include "engine/triggers/TriggerManager.h"

namespace vorl {

namespace {

// The share of the way from start to end at now, in [0, 1]. Differences are
// signed, so a frame past the end gives 1 instead of a wrapped value; a span
// of no length is at its end at once.
float progress(std::uint32_t start, std::uint32_t end, std::uint32_t now)
{
    const std::uint32_t total = end - start;
    if (total == 0) return 1.0f;
    // For a span of 1000 to 1500, now 1250 gives 250 / 500 = 0.5, and now 1600 gives 1.2, which is
    // cut to 1. A time before the start comes out negative and gives 0.
    const std::int32_t elapsed = static_cast<std::int32_t>(now - start);
    if (elapsed <= 0) return 0.0f;
    const float t = static_cast<float>(elapsed) / static_cast<float>(total);
    return t > 1.0f ? 1.0f : t;
}

}  // namespace

// LoadStream ---------------------------------------------------------------

LoadStream::LoadStream(Sound* sound, std::uint32_t d)
    : Trigger(Singleton<Engine>::instance()->getTime(), Singleton<Engine>::instance()->getTime() + d), sound_(sound)
{
}

void LoadStream::finish(std::uint32_t now)
{
    Trigger::finish(now);
    if (sound_ != nullptr) sound_->play();
}

// Fade ---------------------------------------------------------------------

Fade::Fade(bool toBlack, std::uint32_t d, bool bounce)
    : Trigger(fromNow(d)), window_(Singleton<Engine>::instance()->getWindow()), toBlack_(toBlack), bounce_(bounce)
{
}

void Fade::update(std::uint32_t now)
{
    Trigger::update(now);
    // The share of the way still to go: 1 at the start, 0 at the end. The
    // difference to the end is signed, so a frame that lands past the end
    // gives 0 rather than a wrapped, huge value; a fade of no duration is at
    // its end at once.
    const std::uint32_t total = endTime() - startTime();
    // For a span of 1000 to 2000 at now 1750, 250 ms remain and f is 0.25: a fade to black sets
    // level 0.25, a fade from black 0.75.
    const std::int32_t remaining = static_cast<std::int32_t>(endTime() - now);
    float f = 0.0f;
    if (total != 0 && remaining > 0) {
        f = static_cast<float>(remaining) / static_cast<float>(total);
        if (f > 1.0f) f = 1.0f;
    }
    setLevel(toBlack_ ? f : 1.0f - f);
}

void Fade::finish(std::uint32_t now)
{
    Trigger::finish(now);
    // Sets the end level outright, because finishTrigger can end the fade midway, where the last
    // update left it at some level in between.
    setLevel(toBlack_ ? 0.0f : 1.0f);
    // The duration is taken from this fade's own times, which finishTrigger leaves intact until
    // finish has returned. The new fade's span begins at the game clock's time at this moment, not
    // at this fade's planned end.
    if (bounce_) Singleton<TriggerManager>::instance()->addTrigger(makeReturn(endTime() - startTime()));
}

void Fade::setLevel(float level)
{
    level_ = level;
    // Without a window the level is still recorded, so getLevel stays usable.
    if (window_ != nullptr) window_->setFadeLevel(level);
}

// DelayedEventTrigger ------------------------------------------------------

DelayedEventTrigger::DelayedEventTrigger(Event* event, std::uint32_t d) : Trigger(fromNow(d)), event_(event) {}

DelayedEventTrigger::~DelayedEventTrigger() { delete event_; }

void DelayedEventTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    if (event_ == nullptr) return;  // cast already (finished twice)
    Event* event = event_;
    // Cleared before the cast, so neither a second finish reached from a handler nor the
    // destructor uses the event again.
    event_ = nullptr;
    Singleton<Engine>::instance()->cast(this, event);
}

// AlarmTrigger -------------------------------------------------------------

AlarmTrigger::AlarmTrigger(EventListener* listener, std::uint32_t d) : Trigger(fromNow(d)), listener_(listener) {}

void AlarmTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    // The event is on the stack, so the listener must not keep its address or delete it.
    Event alarm(kCode);
    listener_->handleEvent(this, &alarm);
}

// OverlayVisibilityTrigger -------------------------------------------------

OverlayVisibilityTrigger::OverlayVisibilityTrigger(Overlay* overlay, std::uint32_t d, bool hide)
    : Trigger(fromNow(d)), overlay_(overlay), hide_(hide)
{
}

void OverlayVisibilityTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    if (overlay_ == nullptr) return;
    if (hide_) overlay_->hide();
    else overlay_->show();
}

// OverlayMoverTrigger ------------------------------------------------------

namespace {

// Runs in the constructor's initialiser list, so a null overlay throws before a trigger exists
// that could be handed to the manager.
Overlay* requireOverlay(Overlay* overlay)
{
    if (overlay == nullptr) throw Exception("OverlayMoverTrigger: NULL overlay.");
    return overlay;
}

}  // namespace

OverlayMoverTrigger::OverlayMoverTrigger(Overlay* overlay, std::uint32_t d, const Vector2& from, const Vector2& to)
    : Trigger(fromNow(d)), overlay_(requireOverlay(overlay)), from_(from), to_(to)
{
}

void OverlayMoverTrigger::update(std::uint32_t now)
{
    Trigger::update(now);
    // Moving from (0, 0) to (100, 50) over 1000 to 1500, now 1250 gives a share of 0.5 and the
    // position (50, 25).
    overlay_->setPosition(from_ + (to_ - from_) * progress(startTime(), endTime(), now));
}

void OverlayMoverTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    overlay_->setPosition(to_);
}

// SpriteTransformerTrigger -------------------------------------------------

namespace {

// Checks inside the initialiser list, like requireOverlay, so update and finish can use the sprite
// without a null test.
Sprite* requireSprite(Sprite* sprite)
{
    if (sprite == nullptr) throw Exception("SpriteTransformerTrigger: NULL sprite.");
    return sprite;
}

}  // namespace

SpriteTransformerTrigger::SpriteTransformerTrigger(Sprite* sprite, std::uint32_t d, float startAngle, float endAngle,
                                                   float startZoom, float endZoom)
    : Trigger(fromNow(d)), sprite_(requireSprite(sprite)), startAngle_(startAngle), endAngle_(endAngle),
      startZoom_(startZoom), endZoom_(endZoom)
{
}

void SpriteTransformerTrigger::update(std::uint32_t now)
{
    Trigger::update(now);
    const float t = progress(startTime(), endTime(), now);
    // The angle is interpolated as a plain number and does not take the shorter way round: from
    // 350 to 10 the midpoint is 180. Both setters need the sprite to be initialised by the time
    // the trigger starts.
    sprite_->setAngle(startAngle_ + (endAngle_ - startAngle_) * t);
    sprite_->setZoom(startZoom_ + (endZoom_ - startZoom_) * t);
}

void SpriteTransformerTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    sprite_->setAngle(endAngle_);
    sprite_->setZoom(endZoom_);
}

// VariableToggleTrigger ----------------------------------------------------

namespace {

// Null stands for a code outside the listed types, which tells the constructor that there is no
// type to check against.
const char* typeName(int type)
{
    switch (type) {
    case Variable::INT: return "INT";
    case Variable::FLOAT: return "FLOAT";
    case Variable::STRING: return "STRING";
    case Variable::BOOL: return "BOOL";
    case Variable::VECTOR2: return "VECTOR2";
    default: return nullptr;
    }
}

}  // namespace

VariableToggleTrigger::VariableToggleTrigger(int type, std::string name, Variable value, std::uint32_t d)
    : Trigger(fromNow(d)), name_(std::move(name)), value_(std::move(value)), type_(type)
{
    // Works on the members, since the parameters name and value have been moved from by now.
    const char* wanted = typeName(type_);
    if (wanted != nullptr && value_.getType() != type_) {
        throw Exception("VariableToggleTrigger: the value for variable " + name_ + " is not of type " + wanted + ".");
    }
}

void VariableToggleTrigger::finish(std::uint32_t now)
{
    Trigger::finish(now);
    VariableManager* variables = Singleton<VariableManager>::instance();
    // Each getter matches the type the constructor checked. An unlisted code passed that check
    // unseen and ends here without setting a variable.
    switch (type_) {
    case Variable::INT: variables->seti(name_, value_.geti()); break;
    case Variable::FLOAT: variables->setf(name_, value_.getf()); break;
    case Variable::STRING: variables->sets(name_, value_.gets()); break;
    case Variable::BOOL: variables->setb(name_, value_.getb()); break;
    case Variable::VECTOR2: variables->setv(name_, value_.getv()); break;
    default: break;
    }
}

// DeleteObjectTrigger ------------------------------------------------------

DeleteObjectTrigger::DeleteObjectTrigger(void* object, Deleter deleter, int mask, std::uint32_t d)
    : KillableTrigger(mask, fromNow(d)), object_(object), deleter_(deleter)
{
}

void DeleteObjectTrigger::finish(std::uint32_t now)
{
    KillableTrigger::finish(now);
    void* object = object_;
    // Forgotten before the deletion, so a second finish, even one reached from the object's own
    // destructor, does not delete it again. The deleter casts back to the type given at
    // construction, so the right destructor runs despite the void pointer.
    object_ = nullptr;
    if (object != nullptr) deleter_(object);
}

}  // namespace vorl
