// The platform clock: SDL's millisecond ticks, or a fake counter that tests
// (and scripts) move by hand or that the frame cap moves to each deadline.
#include "Headless.h"
#include "Internal.h"

#include <cmath>

namespace {

struct ClockState {
    bool fake = false;
    std::uint64_t fakeNow = 0;
    plat::test::Pacing pacing = plat::test::Pacing::AdvanceToDeadline;
    unsigned generation = 0;
};

ClockState& clockState() {
    static ClockState state;
    return state;
}

}  // namespace

namespace plat::detail {

std::uint64_t nowMs() {
    const ClockState& c = clockState();
    return c.fake ? c.fakeNow : SDL_GetTicks64();
}

void waitUntil(double deadlineMs) {
    ClockState& c = clockState();
    if (c.fake) {
        if (c.pacing == plat::test::Pacing::AdvanceToDeadline && static_cast<double>(c.fakeNow) < deadlineMs)
            c.fakeNow = static_cast<std::uint64_t>(std::ceil(deadlineMs));
        return;
    }
    for (;;) {
        const double remaining = deadlineMs - static_cast<double>(SDL_GetTicks64());
        if (remaining <= 0) return;
        // Sleep to about a millisecond short of the deadline, then spin: the
        // scheduler's wake-up is too coarse to land on the deadline itself.
        if (remaining > 1.5)
            SDL_Delay(static_cast<Uint32>(remaining - 1.0));
    }
}

bool manualPacing() {
    const ClockState& c = clockState();
    return c.fake && c.pacing == plat::test::Pacing::Manual;
}

void idleTick(std::uint32_t ms) {
    ClockState& c = clockState();
    if (c.fake && c.pacing == plat::test::Pacing::AdvanceToDeadline) c.fakeNow += ms;
}

unsigned clockGeneration() { return clockState().generation; }

void resetClock() {
    ClockState& c = clockState();
    c.pacing = plat::test::Pacing::AdvanceToDeadline;
    ++c.generation;
}

}  // namespace plat::detail

namespace plat::test {

void useFakeClock(std::uint32_t startMs) {
    ClockState& c = clockState();
    c.fake = true;
    c.fakeNow = startMs;
    ++c.generation;
}

void useRealClock() {
    ClockState& c = clockState();
    c.fake = false;
    ++c.generation;
}

bool isFakeClock() { return clockState().fake; }

void setTime(std::uint32_t ms) { useFakeClock(ms); }

void advance(std::uint32_t ms) {
    ClockState& c = clockState();
    if (!c.fake) {
        c.fake = true;
        c.fakeNow = SDL_GetTicks64();
        ++c.generation;
    }
    c.fakeNow += ms;
}

void setPacing(Pacing pacing) { clockState().pacing = pacing; }

}  // namespace plat::test
