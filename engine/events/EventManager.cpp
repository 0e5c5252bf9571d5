/*
 * Routes an event by its type to one of three listener lists, and lets the input lock divert or
 * drop it first. cast owns the event for the whole call, while deliver and the listeners only
 * borrow it, so a handler must not keep the pointer.
 */
#include "engine/events/EventManager.h"

#include <memory>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "engine/events/EventListener.h"
#include "engine/input/InputManager.h"

namespace vorl {

EventManager::~EventManager()
{
    try {
        // The qualified name fixes the call to this class's version, and the catch keeps an
        // Exception from leaving the destructor, which would end the program.
        EventManager::release();
    } catch (const Exception&) {
    }
}

void EventManager::release()
{
    if (!isInitialised()) return;
    // Every initialised dispatcher says so, the Engine's own part included.
    Logger::log("Deleting EventManager", 3);
    clearLists();
    lockedMouse_ = nullptr;
    Object::release();
}

void EventManager::clearLists()
{
    keys_.clear();
    mice_.clear();
    apps_.clear();
}

bool EventManager::deliver(EventSender* sender, Event* event)
{
    DispatchList* list = nullptr;
    switch (event->getType()) {
    case Event::KEY: list = &keys_; break;
    case Event::MOUSE: list = &mice_; break;
    case Event::APP: list = &apps_; break;
    default: return false;
    }
    list->walk(event->getCode(), [&](EventListener* l) { l->handleEvent(sender, event); });
    return true;
}

void EventManager::cast(EventSender* sender, Event* event)
{
    // Ownership is taken before any test, so the early return and a throwing handler both still
    // delete the event.
    const std::unique_ptr<Event> owned(event);
    const bool locked = Singleton<InputManager>::isCreated() && Singleton<InputManager>::instance()->inputLock();
    if (locked && event->getType() != Event::APP) {
        if (event->getType() == Event::MOUSE && lockedMouse_ != nullptr) lockedMouse_->handleEvent(sender, event);
        return;
    }
    deliver(sender, event);
}

}  // namespace vorl
