#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace vorl {

class Trigger;

// Runs the triggers on the game clock: once per frame (while the game clock
// runs) update starts the triggers whose time has come, updates the running
// ones and finishes and deletes those at their end, strictly in the order
// they were added. It owns every trigger added to it.
//
// Triggers may add, remove and finish triggers from inside their own start,
// update and finish (or from handlers those reach). A pass therefore walks
// by index and re-reads the size, so triggers added during it are reached in
// the same pass; a removal during the pass clears the slot, and the cleared
// slots are compacted once the pass is over. A trigger removed while one of
// its own operations is running is deleted only when that operation returns.
class TriggerManager : public Object {
public:
    TriggerManager() = default;
    ~TriggerManager() override;
    TriggerManager(const TriggerManager&) = delete;
    TriggerManager& operator=(const TriggerManager&) = delete;

    // Logs "Deleting TriggerManager" and deletes every trigger without
    // finishing it.
    void release() override;

    // Takes a trigger made with new.
    void addTrigger(Trigger* trigger);
    // now: the game clock's time.
    void update(std::uint32_t now);
    // Takes every entry of the trigger out and deletes it.
    void removeTrigger(Trigger* trigger);
    // Runs its finish now; the next pass deletes it without finishing again.
    void finishTrigger(Trigger* trigger, std::uint32_t now);

    // Triggers held (waiting, running, or finished and not yet deleted).
    std::size_t getTriggerCount() const;

private:
    class Pass;
    class Call;
    enum class Step { Start, Update, Finish };

    // Runs one operation of the trigger; false when the trigger was removed
    // meanwhile (it is deleted then).
    bool call(Trigger* trigger, Step step, std::uint32_t now);
    void drop(std::size_t i);
    bool isRunningCall(Trigger* trigger);
    void compact();

    std::vector<Trigger*> triggers_;

    // The triggers whose operations are on the stack, innermost last, and
    // whether each was removed meanwhile.
    struct Running {
        Trigger* trigger;
        bool removed;
    };
    std::vector<Running> running_;
    int passDepth_ = 0;
    bool holes_ = false;
};

}  // namespace vorl
