/*
 * Keeps an overlay's rect and its place in the frame queue. Moving preserves the size, and
 * resizing preserves the top-left corner. draw hands a bare pointer to the OverlayManager, which
 * the destructor takes back.
 */
#include "engine/overlays/Overlay.h"

#include "engine/core/Singleton.h"
#include "engine/overlays/OverlayManager.h"

namespace vorl {

Overlay::~Overlay()
{
    // The OverlayManager is deleted before the widgets at shutdown.
    if (Singleton<OverlayManager>::isCreated()) Singleton<OverlayManager>::instance()->remove(this);
}

void Overlay::draw()
{
    checkInit();
    if (visible_) Singleton<OverlayManager>::instance()->add(this);
}

void Overlay::setPosition(int x, int y) { setPosition(Vector2(static_cast<float>(x), static_cast<float>(y))); }

void Overlay::setPosition(const Vector2& position)
{
    // The size is taken before the corner changes; afterwards right - left would mix old and new
    // edges.
    const float width = rect_.right - rect_.left;
    const float height = rect_.bottom - rect_.top;
    rect_.top = position.y;
    rect_.left = position.x;
    rect_.right = position.x + width;
    rect_.bottom = position.y + height;
}

void Overlay::setSize(unsigned width, unsigned height)
{
    rect_.right = rect_.left + static_cast<float>(width);
    rect_.bottom = rect_.top + static_cast<float>(height);
}

}  // namespace vorl
