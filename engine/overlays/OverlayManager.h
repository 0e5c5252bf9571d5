#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace vorl {

class Overlay;

// The frame queue. It holds the overlays queued for this frame (not owned) in
// the order update leaves them, and keeps its storage from frame to frame:
// a frame allocates nothing once the queue has grown to its size.
class OverlayManager : public Object {
public:
    OverlayManager() = default;
    ~OverlayManager() override;

    // Logs "Deleting OverlayManager" and empties the queue.
    void release() override;

    // Appends without any visibility test.
    void add(Overlay* overlay);
    // Sorts the queue by ascending z - overlays of equal z keep the order in
    // which they were queued - then calls update(time) on each. Overlays
    // queued by an update are reached in the same walk (after the sorted ones).
    void update(int time);
    // Paints the queue in its order, then empties it.
    void render();

    // Takes every entry of the overlay out of the queue; an overlay's
    // destructor calls it. Safe during update and render.
    void remove(Overlay* overlay) noexcept;

    std::size_t queuedCount() const { return queue_.size(); }

private:
    struct Entry {
        Overlay* overlay;
        int z;
        std::uint32_t order;
    };

    void compact();

    std::vector<Entry> queue_;
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace vorl
