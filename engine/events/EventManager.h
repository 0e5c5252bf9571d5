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
    void cast(EventSender* sender, Event* event) override;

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
};

}  // namespace vorl
