// The platform clock: the monotonic clock in milliseconds from its first use,
// or a fake counter that tests (and scripts) move by hand or that the frame
// cap moves to each deadline.
#include "Headless.h"
#include "Internal.h"

#include <time.h>

#include <cerrno>
#include <cmath>

namespace {

// The real clock: CLOCK_MONOTONIC from the first use on, in nanoseconds.
// The frame cap sleeps on the same clock to an absolute deadline, so the
// wait needs no spinning to land on it.
std::int64_t monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t realOriginNs()
{
    static const std::int64_t origin = monotonicNs();
    return origin;
}

std::uint64_t realNowMs() { return static_cast<std::uint64_t>((monotonicNs() - realOriginNs()) / 1000000); }

// Sleeps until the real clock reads deadlineMs (fractions included); the
// kernel wakes the thread within its timer slack (50 us by default).
void sleepUntilReal(double deadlineMs)
{
    const std::int64_t target = realOriginNs() + static_cast<std::int64_t>(std::ceil(deadlineMs * 1e6));
    timespec t{};
    t.tv_sec = static_cast<time_t>(target / 1000000000);
    t.tv_nsec = static_cast<long>(target % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {}
}

struct ClockState {
    bool fake = false;
    std::uint64_t fakeNow = 0;
    plat::test::Pacing pacing = plat::test::Pacing::AdvanceToDeadline;
    unsigned generation = 0;
};

ClockState& clockState()
{
    static ClockState state;
    return state;
}

}  // namespace

namespace plat::detail {

std::uint64_t nowMs()
{
    const ClockState& c = clockState();
    return c.fake ? c.fakeNow : realNowMs();
}

void waitUntil(double deadlineMs)
{
    ClockState& c = clockState();
    if (c.fake) {
        if (c.pacing == plat::test::Pacing::AdvanceToDeadline && static_cast<double>(c.fakeNow) < deadlineMs)
            c.fakeNow = static_cast<std::uint64_t>(std::ceil(deadlineMs));
        return;
    }
    sleepUntilReal(deadlineMs);
}

bool manualPacing()
{
    const ClockState& c = clockState();
    return c.fake && c.pacing == plat::test::Pacing::Manual;
}

void idleTick(std::uint32_t ms)
{
    ClockState& c = clockState();
    if (c.fake && c.pacing == plat::test::Pacing::AdvanceToDeadline) c.fakeNow += ms;
}

unsigned clockGeneration() { return clockState().generation; }

void resetClock()
{
    ClockState& c = clockState();
    c.pacing = plat::test::Pacing::AdvanceToDeadline;
    ++c.generation;
}

}  // namespace plat::detail

namespace plat::test {

void useFakeClock(std::uint32_t startMs)
{
    ClockState& c = clockState();
    c.fake = true;
    c.fakeNow = startMs;
    ++c.generation;
}

void useRealClock()
{
    ClockState& c = clockState();
    c.fake = false;
    ++c.generation;
}

bool isFakeClock() { return clockState().fake; }

void setTime(std::uint32_t ms) { useFakeClock(ms); }

void advance(std::uint32_t ms)
{
    ClockState& c = clockState();
    if (!c.fake) {
        c.fake = true;
        c.fakeNow = realNowMs();
        ++c.generation;
    }
    c.fakeNow += ms;
}

void setPacing(Pacing pacing) { clockState().pacing = pacing; }

}  // namespace plat::test
