#pragma once
// A bonus coin thrown out of a big explosion: it flies up and falls back
// under gravity, and a left press on it while it flies adds "lvl_diff" x 10
// points to the Level that threw it. It ends when it leaves the screen at a
// side or the bottom, 1 s after it is picked, or on game events 256, 512
// and 2048.
#include <cstdint>

#include "engine/core/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/triggers/Trigger.h"

namespace vorl {
class AnimatedSprite;
}

class CoinTrigger : public vorl::KillableTrigger, public vorl::MouseListener {
public:
    static constexpr int kKillMask = 256 | 512 | 2048;
    static constexpr float kGravity = 326.0f;  // px/s^2
    static constexpr float kMaxFallSpeed = 400.0f;

    // centre: where the coin appears.
    explicit CoinTrigger(const vorl::Vector2& centre);
    ~CoinTrigger() override;

    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    vorl::AnimatedSprite* getSprite() const { return sprite_; }
    vorl::Vector2 getVelocity() const { return {vx_, vy_}; }

private:
    vorl::AnimatedSprite* sprite_;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    std::uint64_t levelSerial_ = 0;
};
