/*
 * Turns events into text so that a test can compare what was heard, and in which order, with a
 * plain list of strings. Four small listeners, one per event kind, hold a reference to the same
 * journal and append to its entries as the engine calls them. They live in one Listeners object
 * owned by the journal, and take() hands the text over.
 */
#include "support/EventJournal.h"

#include "Platform.h"
#include "engine/events/EventListener.h"

namespace vorl::testkit {

namespace {

constexpr int kAll = 0x7fffffff;

// The key number is used directly as an index into plat::kKeyNames, so it must lie inside that
// table.
class Keys : public _KeyListener {
public:
    explicit Keys(EventJournal& j) : _KeyListener(kAll), journal(j) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        const auto* key = static_cast<KeyEvent*>(e);
        journal.entries.push_back("key:" + std::string(plat::kKeyNames[key->getKey()]) + ":" +
                                  std::to_string(e->getCode()));
        return true;
    }
    EventJournal& journal;
};

class Mice : public _MouseListener {
public:
    explicit Mice(EventJournal& j) : _MouseListener(kAll), journal(j) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        journal.entries.push_back("mouse:" + std::to_string(e->getCode()));
        // Stored by value, so a test can still read it after the dispatch is over.
        journal.mouseEvents.push_back(*static_cast<MouseEvent*>(e));
        return true;
    }
    EventJournal& journal;
};

class Binds : public BindListener {
public:
    explicit Binds(EventJournal& j) : journal(j) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        const std::string name = static_cast<BindEvent*>(e)->getName();
        journal.entries.push_back("bind:" + name);
        // Calling an empty std::function throws, hence the test. The name is a local copy, so the
        // callback may call take().
        if (journal.onBind) journal.onBind(name);
        return true;
    }
    EventJournal& journal;
};

class Pads : public JoypadListener {
public:
    explicit Pads(EventJournal& j) : JoypadListener(kAll), journal(j) {}
    bool handleEvent(EventSender*, Event* e) override
    {
        const auto* pad = static_cast<JoypadEvent*>(e);
        journal.entries.push_back("joy:" + std::to_string(pad->getJoystick()) + ":" + std::to_string(pad->getInput()) +
                                  ":" + std::to_string(e->getCode()));
        return true;
    }
    EventJournal& journal;
};

}  // namespace

// All four listeners are built before the first init().
struct EventJournal::Listeners {
    explicit Listeners(EventJournal& j) : keys(j), mice(j), binds(j), pads(j)
    {
        keys.init();
        mice.init();
        binds.init();
        pads.init();
    }
    Keys keys;
    Mice mice;
    Binds binds;
    Pads pads;
};

EventJournal::EventJournal() : listeners_(std::make_unique<Listeners>(*this)) {}

// Defaulted here because unique_ptr needs the complete Listeners type to delete it.
EventJournal::~EventJournal() = default;

std::vector<std::string> EventJournal::take()
{
    std::vector<std::string> out;
    out.swap(entries);
    mouseEvents.clear();
    return out;
}

}  // namespace vorl::testkit
