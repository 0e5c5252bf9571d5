/*
 * Derives elapsed time from a start tick and a pause tick, both read from one millisecond counter.
 */
#include "engine/core/Timer.h"

#include "KAppTools.h"

namespace vorl {

std::uint32_t Timer::getTicks() { return KAppTools::getMilliseconds(); }

void Timer::init()
{
    running_ = true;
    start_ = getTicks();
    elapsed_ = 0;
    delta_ = 0;
}

void Timer::pause()
{
    if (!running_) return;
    pauseTime_ = getTicks();
    running_ = false;
}

void Timer::resume()
{
    if (running_) return;
    // Shifts the start by the paused span: start 100, paused at 150, resumed at 400 gives start
    // 350, so time continues from 50.
    start_ += getTicks() - pauseTime_;
    running_ = true;
}

std::uint32_t Timer::update()
{
    const std::uint32_t e = getTime();
    delta_ = e - elapsed_;
    elapsed_ = e;
    return e;
}

std::uint32_t Timer::getTime() const { return (running_ ? getTicks() : pauseTime_) - start_; }

}  // namespace vorl
