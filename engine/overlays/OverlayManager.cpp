/*
 * Runs the frame queue: add appends overlays, update sorts and steps them, and render paints them
 * and empties the queue. A counter of running walks is shared by all of this, because an overlay
 * may be removed while a walk is under way. In that case its entry is set to null and compact
 * closes the gap later.
 */
#include "engine/overlays/OverlayManager.h"

#include <algorithm>

#include "engine/core/Exception.h"
#include "engine/core/Logger.h"
#include "engine/overlays/Overlay.h"

namespace vorl {

OverlayManager::~OverlayManager()
{
    try {
        // An exception leaving a destructor would end the program, so it is caught here.
        OverlayManager::release();
    } catch (const Exception&) {
    }
}

void OverlayManager::release()
{
    if (!isInitialised()) return;
    Logger::log("Deleting OverlayManager", 3);
    queue_.clear();
    Object::release();
}

void OverlayManager::add(Overlay* overlay)
{
    checkInit();
    // The zeros are placeholders; update fills z and order just before sorting.
    queue_.push_back({overlay, 0, 0});
}

void OverlayManager::update(int time)
{
    checkInit();
    // std::sort is not stable (g++ partitions runs longer than 16): the queue
    // position breaks ties, so equal z keep their queueing order.
    for (std::size_t i = 0; i < queue_.size(); ++i) {
        // The sort compares these copies, so a setZ call during the walk has no effect on this
        // frame's order.
        queue_[i].z = queue_[i].overlay->getZ();
        queue_[i].order = static_cast<std::uint32_t>(i);
    }
    std::sort(queue_.begin(), queue_.end(),
              [](const Entry& a, const Entry& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });

    ++walking_;
    try {
        // The size is read again on each pass and entries are reached by index, because an update
        // may add overlays and make the vector reallocate.
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            if (Overlay* overlay = queue_[i].overlay) overlay->update(time);
        }
    } catch (...) {
        --walking_;
        compact();
        throw;
    }
    --walking_;
    compact();
}

void OverlayManager::render()
{
    checkInit();
    ++walking_;
    try {
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            if (Overlay* overlay = queue_[i].overlay) overlay->render();
        }
    } catch (...) {
        --walking_;
        // A failed paint drops the whole queue too, so the next frame does not start with
        // leftovers.
        queue_.clear();
        holes_ = false;
        throw;
    }
    --walking_;
    queue_.clear();
    holes_ = false;
}

void OverlayManager::remove(Overlay* overlay) noexcept
{
    // Erasing during a walk would shift entries: with A, B, C queued and B being updated, erasing
    // A would move C to index 1 and the walk would miss it.
    if (walking_ > 0) {
        // A walk is going by index: leave holes and close them afterwards.
        for (Entry& entry : queue_) {
            if (entry.overlay == overlay) {
                entry.overlay = nullptr;
                holes_ = true;
            }
        }
        return;
    }
    queue_.erase(
        std::remove_if(queue_.begin(), queue_.end(), [overlay](const Entry& e) { return e.overlay == overlay; }),
        queue_.end());
}

void OverlayManager::compact()
{
    if (walking_ > 0 || !holes_) return;
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [](const Entry& e) { return e.overlay == nullptr; }),
                 queue_.end());
    holes_ = false;
}

}  // namespace vorl
