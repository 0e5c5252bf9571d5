#pragma once
#include <cstdint>

#include "engine/events/EventListener.h"

namespace vorl {

// A timed action on the game clock: waiting (state 0) until its start time,
// running (1) from the first manager pass at or after it, finished (-1) at
// its end time, when the manager deletes it. An end time of kNoEnd (all bits
// set) means the trigger runs until it is finished or removed from outside.
// Triggers are made with new and handed to the TriggerManager, which owns
// them; a trigger never deletes itself.
class Trigger {
public:
    static constexpr std::uint32_t kNoEnd = 0xFFFFFFFFu;

    Trigger(std::uint32_t startTime, std::uint32_t endTime) : start_(startTime), end_(endTime) {}
    virtual ~Trigger() = default;
    Trigger(const Trigger&) = delete;
    Trigger& operator=(const Trigger&) = delete;

    // Overrides call the base first.
    virtual void start(std::uint32_t now) { state_ = 1; }
    // Every pass while running, the first time in the pass that starts it.
    virtual void update(std::uint32_t now) {}
    // Overrides call the base first, then apply their final effect.
    virtual void finish(std::uint32_t now) { state_ = -1; }
    virtual int getType() const { return 0; }

    bool isFinished() const { return state_ == -1; }
    bool isRunning() const { return state_ == 1; }
    bool isEndless() const { return end_ == kNoEnd; }
    int getState() const { return state_; }
    std::uint32_t& startTime() { return start_; }
    std::uint32_t& endTime() { return end_; }
    std::uint32_t startTime() const { return start_; }
    std::uint32_t endTime() const { return end_; }

    // The game clock's time now: the timeline new triggers are stamped on.
    static std::uint32_t gameTime();

protected:
    struct Span {
        std::uint32_t start;
        std::uint32_t end;
    };
    // From the game clock's time now to d ms later.
    static Span fromNow(std::uint32_t d);
    explicit Trigger(Span span) : Trigger(span.start, span.end) {}

private:
    int state_ = 0;
    std::uint32_t start_;
    std::uint32_t end_;
};

// A trigger that a game event ends early: from its start on it listens on the
// Engine's game list under its mask (a mask of 0 listens to nothing), and any
// event that reaches it sets its end time to 0, so the next pass finishes it
// with its final effect. It stops listening when it is deleted.
class KillableTrigger : public Trigger, public GameListener {
public:
    KillableTrigger(int mask, std::uint32_t startTime, std::uint32_t endTime)
        : Trigger(startTime, endTime), GameListener(mask)
    {
    }
    ~KillableTrigger() override = default;

    void start(std::uint32_t now) override;
    int getType() const override { return 9; }
    bool handleEvent(EventSender* sender, Event* event) override;

protected:
    KillableTrigger(int mask, Span span) : KillableTrigger(mask, span.start, span.end) {}
};

}  // namespace vorl
