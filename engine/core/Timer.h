#pragma once
#include <cstdint>

#include "engine/core/Object.h"

namespace vorl {

// Millisecond clock on the platform counter. Differences are taken modulo
// 2^32, so the clock keeps working across the counter's wrap. Paused spans do
// not count. init (re)starts it from 0 at any time.
class Timer : public Object {
public:
    Timer() = default;
    ~Timer() override = default;

    void init() override;
    void pause();
    void resume();
    // Elapsed time now; the change since the last update becomes delta.
    std::uint32_t update();
    // Elapsed time now, changing nothing.
    std::uint32_t getTime() const;
    bool isRunning() const { return running_; }
    std::uint32_t getElapsed() const { return elapsed_; }
    std::uint32_t getDelta() const { return delta_; }

    static std::uint32_t getTicks();

private:
    std::uint32_t start_ = 0;
    std::uint32_t pauseTime_ = 0;
    std::uint32_t elapsed_ = 0;
    std::uint32_t delta_ = 0;
    bool running_ = false;
};

}  // namespace vorl
