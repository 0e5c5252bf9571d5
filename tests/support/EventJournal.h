#pragma once
// Listeners on the first stage (key, mouse), the bind list and the joypad list
// that write what they hear, in order, into one journal:
//   "bind:NAME", "key:NAME:CODE" (NAME from the key table), "mouse:CODE",
//   "joy:JOYSTICK:INPUT:CODE".
// Needs a running Engine (EngineTest).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Event.h"

namespace vorl::testkit {

class EventJournal {
public:
    EventJournal();
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // The entries so far, emptying the journal.
    std::vector<std::string> take();

    std::vector<std::string> entries;
    // Copies of the mouse events heard, in order.
    std::vector<MouseEvent> mouseEvents;
    // Called with the name of every bind event, after it is written down.
    std::function<void(const std::string&)> onBind;

private:
    struct Listeners;
    std::unique_ptr<Listeners> listeners_;
};

}  // namespace vorl::testkit
