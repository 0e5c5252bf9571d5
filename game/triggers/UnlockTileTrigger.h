#pragma once
// The 1.5 s unlocking of a maze tile: the tile shows its face at once while
// a blank cover over it ("tile_empty.bmp", 100 above the tile) grows to twice
// its size and fades out (alpha cos(2 pi t / 6 s), from 1 to 0). At the end
// the tile is activated, game event 1024 is cast and the cover is deleted
// 20 ms later. Owned by the TriggerManager; the tile belongs to the Maze.
//
// The trigger hears game event 128 (the maze released): its tile is gone
// then, and it ends at its next pass without activating anything.
#include <cstdint>

#include "engine/events/EventListener.h"
#include "engine/triggers/Ipol.h"
#include "engine/triggers/Trigger.h"

class Tile;
namespace vorl {
class Sprite;
}

class UnlockTileTrigger : public vorl::Trigger, public vorl::GameListener {
public:
    static constexpr std::uint32_t kDurationMs = 1500;
    static constexpr std::uint32_t kCoverLingerMs = 20;

    explicit UnlockTileTrigger(Tile* tile);
    ~UnlockTileTrigger() override;

    void start(std::uint32_t now) override;
    void update(std::uint32_t now) override;
    void finish(std::uint32_t now) override;
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;

    Tile* getTile() const { return tile_; }
    // Null before the start, and once handed to its deletion.
    vorl::Sprite* getCover() const { return cover_; }
    float getCoverAlpha() const { return coverAlpha_; }
    float getCoverZoom() const { return coverZoom_; }

private:
    Tile* tile_;
    vorl::Sprite* cover_ = nullptr;
    float coverAlpha_ = 0.0f;
    float coverZoom_ = 1.0f;
    vorl::HarmonicIpol<float> alphaIpol_;
    vorl::LinearIpol<float> zoomIpol_;
    std::uint32_t lastUpdate_;
};
