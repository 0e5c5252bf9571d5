#pragma once
#include "engine/core/Object.h"
#include "engine/events/DispatchList.h"
#include "engine/events/Event.h"

namespace vorl {

// First dispatch stage: key, mouse and application lists. The singleton gets
// the input manager's key and mouse events and the window's activation
// events; the Engine is an EventManager too, with its own lists for the
// second stage.
class EventManager : public EventCaster, public Object {
public:
    EventManager() = default;
    ~EventManager() override;
    void release() override;

    void addKeyListener(EventListener* listener, int mask) { keys_.add(listener, mask); }
    void addMouseListener(EventListener* listener, int mask) { mice_.add(listener, mask); }
    void addAppListener(EventListener* listener, int mask) { apps_.add(listener, mask); }
    void removeKeyListener(EventListener* listener, int mask) { keys_.remove(listener, mask); }
    void removeMouseListener(EventListener* listener, int mask) { mice_.remove(listener, mask); }
    void removeAppListener(EventListener* listener, int mask) { apps_.remove(listener, mask); }

    // Takes the event, hands it to the matching listeners of its list and
    // deletes it. Only key, mouse and application events have a list here;
    // others are deleted undelivered.
    //
    // While the input manager's input lock is set, the player's input is kept
    // from the screens and the game: a mouse event goes to the locked-mouse
    // listener alone (no mask test), a key event reaches nobody. Application
    // events pass the lock, so a reactivation always resumes the clocks.
    void cast(EventSender* sender, Event* event) override;

    // The listener that gets the mouse events cast while the input lock is
    // set: the GUI cursor's mouse-listener part, set by the GUI manager when
    // it makes its cursor and cleared (null) before the cursor goes. While
    // none is set, mouse events under the lock are dropped.
    void setLockedMouseListener(EventListener* listener) { lockedMouse_ = listener; }
    EventListener* getLockedMouseListener() const { return lockedMouse_; }

    const DispatchList& keyList() const { return keys_; }
    const DispatchList& mouseList() const { return mice_; }
    const DispatchList& appList() const { return apps_; }

protected:
    // Delivers to the list of the event's type (no ownership taken); false
    // when the type has no list here.
    bool deliver(EventSender* sender, Event* event);
    void clearLists();

private:
    DispatchList keys_;
    DispatchList mice_;
    DispatchList apps_;
    EventListener* lockedMouse_ = nullptr;
};

}  // namespace vorl
