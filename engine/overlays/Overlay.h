#pragma once
#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

#include <vector>

class KGraphic;

namespace vorl {

// Anything drawn on the screen: an area in screen pixels (its top-left corner
// is the position), a depth z and a visibility flag. Drawing a frame has two
// phases: during the engine's update a visible overlay queues itself with
// draw; the OverlayManager then sorts the queue by ascending z, updates each
// queued overlay, and in the engine's render paints them in that order (larger
// z on top). An overlay that is not queued in a frame is neither updated nor
// painted. Destroying an overlay takes it out of the queue.
class Overlay : public Object {
public:
    Overlay(int z, const Rect& rect) : rect_(rect), z_(z) {}
    ~Overlay() override;

    // Queues the overlay for this frame when it is visible; requires it to be
    // initialised. Calling it twice queues it twice.
    virtual void draw();
    // Moves the top-left corner, keeping the size.
    virtual void setPosition(int x, int y);
    virtual void setPosition(const Vector2& position);
    // Take effect at the next draw; a queue filled already is left alone.
    virtual void show() { visible_ = true; }
    virtual void hide() { visible_ = false; }
    // Per-frame step of a queued overlay; time is what Engine::update got.
    virtual void update(int time) {}
    // Paints the overlay; called by the OverlayManager only.
    virtual void render() {}
    // Appends the pictures it paints (an animated one, those of the sequence
    // it plays), for decoding them before it is first shown; one may come more
    // than once. Nothing by default. Requires init.
    virtual void addPictures(std::vector<KGraphic*>& into) const {}

    void setZ(int z) { z_ = z; }
    int getZ() const { return z_; }
    Vector2 getPosition() const { return {rect_.left, rect_.top}; }
    void setSize(unsigned width, unsigned height);
    // Writes the left edge alone: the right edge stays, so the width changes.
    void setLeftEdge(float left) { rect_.left = left; }
    const Rect& getRect() const { return rect_; }
    bool isVisible() const { return visible_; }

protected:
    Rect rect_;
    int z_;
    bool visible_ = true;
};

}  // namespace vorl
