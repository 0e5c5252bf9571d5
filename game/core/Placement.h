#pragma once
#include "engine/core/Geometry.h"
#include "engine/overlays/Overlay.h"

// Centres of overlays in screen pixels. Moving keeps the size.
inline vorl::Vector2 centreOf(const vorl::Overlay& overlay) { return overlay.getRect().getCenter(); }

inline void centreOn(vorl::Overlay& overlay, const vorl::Vector2& centre)
{
    const vorl::Rect& r = overlay.getRect();
    overlay.setPosition(vorl::Vector2(centre.x - r.getWidth() * 0.5f, centre.y - r.getHeight() * 0.5f));
}
