/*
 * Takes triggers through start, update and finish while those operations may change the very list
 * being walked. Pass counts nested walks and Call records each operation on the stack, so removals
 * can tell whether slots may move and whether a trigger may be deleted yet. update uses both,
 * finishTrigger uses Call alone. Once a call reports a removal, its trigger must not be touched
 * again.
 */
#include "engine/triggers/TriggerManager.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/triggers/Trigger.h"

namespace vorl {

// Marks a pass; the outermost one compacts the cleared slots when it ends,
// also when a trigger's operation throws.
class TriggerManager::Pass {
public:
    explicit Pass(TriggerManager& m) : m_(m) { ++m_.passDepth_; }
    ~Pass()
    {
        // A nested pass leaves the gaps alone, because erasing them would shift the indexes the
        // outer walk still uses.
        if (--m_.passDepth_ == 0 && m_.holes_) m_.compact();
    }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

private:
    TriggerManager& m_;
};

// One operation of a trigger on the stack. A removeTrigger of it meanwhile
// only marks it; it is deleted here, after the operation returned.
class TriggerManager::Call {
public:
    Call(TriggerManager& m, Trigger* t) : m_(m), t_(t) { m_.running_.push_back({t, false}); }
    ~Call()
    {
        const bool removed = m_.running_.back().removed;
        m_.running_.pop_back();
        // The same trigger can be on the stack twice, for example when its update calls
        // finishTrigger on itself. The inner Call then leaves the deletion to the outer one, whose
        // entry is marked too.
        if (removed && !m_.isRunningCall(t_)) delete t_;
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    bool removed() const { return m_.running_.back().removed; }

private:
    TriggerManager& m_;
    Trigger* t_;
};

TriggerManager::~TriggerManager() { TriggerManager::release(); }

void TriggerManager::release()
{
    if (!isInitialised()) return;
    // Logging must not stop the deletion (the destructor runs this).
    if (Logger::isOpen()) Logger::log("Deleting TriggerManager", 3);
    std::vector<Trigger*> triggers;
    // Emptied before the deletions, so a trigger's destructor that asks the manager finds no
    // half-deleted list.
    triggers.swap(triggers_);
    for (Trigger* t : triggers) delete t;
    holes_ = false;
    Object::release();
}

void TriggerManager::addTrigger(Trigger* trigger)
{
    checkInit();
    triggers_.push_back(trigger);
}

bool TriggerManager::call(Trigger* trigger, Step step, std::uint32_t now)
{
    Call call(*this, trigger);
    switch (step) {
    case Step::Start: trigger->start(now); break;
    case Step::Update: trigger->update(now); break;
    case Step::Finish: trigger->finish(now); break;
    }
    return !call.removed();
}

void TriggerManager::drop(std::size_t i)
{
    Trigger* t = triggers_[i];
    // Cleared before the delete, so code reached from the destructor does not meet the dying
    // trigger in the list.
    triggers_[i] = nullptr;
    holes_ = true;
    delete t;
}

void TriggerManager::update(std::uint32_t now)
{
    checkInit();
    Pass pass(*this);
    for (std::size_t i = 0; i < triggers_.size(); ++i) {
        Trigger* t = triggers_[i];
        if (t == nullptr) continue;
        // Finished earlier (finishTrigger, or during another operation).
        if (t->isFinished()) {
            drop(i);
            continue;
        }
        if (now < t->startTime()) continue;
        if (!t->isRunning()) {
            if (!call(t, Step::Start, now)) continue;
            if (t->isFinished()) {  // finished from inside its start
                drop(i);
                continue;
            }
        }
        if (!call(t, Step::Update, now)) continue;
        if (t->isFinished()) {  // finished from inside its update: finish ran already
            drop(i);
            continue;
        }
        // The update above has already run in this pass. With a span of 1000 to 1500 and passes at
        // 900 and 1600, the second pass starts, updates and finishes the trigger, each with now
        // 1600.
        if (!t->isEndless() && now >= t->endTime()) {
            if (!call(t, Step::Finish, now)) continue;
            drop(i);
        }
    }
}

bool TriggerManager::isRunningCall(Trigger* trigger)
{
    for (Running& r : running_) {
        if (r.trigger == trigger) return true;
    }
    return false;
}

void TriggerManager::removeTrigger(Trigger* trigger)
{
    checkInit();
    if (passDepth_ > 0) {
        for (Trigger*& slot : triggers_) {
            if (slot == trigger) {
                slot = nullptr;
                holes_ = true;
            }
        }
    } else {
        triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), trigger), triggers_.end());
    }
    bool running = false;
    // Marks every entry of the trigger, since whichever Call ends last has to see the flag.
    for (Running& r : running_) {
        if (r.trigger == trigger) {
            r.removed = true;
            running = true;
        }
    }
    if (!running) delete trigger;
}

void TriggerManager::finishTrigger(Trigger* trigger, std::uint32_t now)
{
    checkInit();
    Call call(*this, trigger);
    trigger->finish(now);
    // Set after finish because an override may still read the end time, as Fade does for the
    // length of its return.
    if (!call.removed()) trigger->endTime() = 0;
}

std::size_t TriggerManager::getTriggerCount() const
{
    return triggers_.size() - static_cast<std::size_t>(std::count(triggers_.begin(), triggers_.end(), nullptr));
}

void TriggerManager::compact()
{
    triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), nullptr), triggers_.end());
    holes_ = false;
}

}  // namespace vorl
