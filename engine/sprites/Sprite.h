#pragma once
#include <string>

#include "engine/overlays/Overlay.h"

namespace vorl {

class Graphic;
class SpriteGroup;

// An overlay that shows one picture resource at its position with its own
// flips, zoom, rotation (degrees) and opacity (0..1). Pictures are shared:
// the sprite writes its drawing state into the picture right before drawing
// it. Zoom and angle do not change the rect. A sprite queues itself at most
// once per frame, and only while it is visible and has a picture.
class Sprite : public Overlay {
public:
    // image: a picture's resource name, may be empty (no picture). The rect
    // has zero size at position until init sizes it to the picture.
    Sprite(const std::string& imageName, int z, const Vector2& position);
    ~Sprite() override;

    // Looks the picture up; a missing one is logged as an error and the sprite
    // stays without picture.
    void init() override;
    // Leaves the sprite's group.
    void release() override;
    void draw() override;
    void update(int time) override;
    // Throws "Trying to to render a null-image sprite." without picture.
    void render() override;
    void addPictures(std::vector<KGraphic*>& into) const override;

    // Each requires the sprite to be initialised.
    void setZoom(float zoom);
    void setAngle(float degrees);
    void setAlpha(float alpha);
    void setFlip(bool x, bool y);
    // The other's centre lies in this rect, edges included.
    bool containsCenterOf(const Sprite& other) const;
    // Used by SpriteGroup::add: leaves the current group, then records group.
    void setGroup(SpriteGroup* group);
    // When group is the sprite's group: forgets it and leaves its list.
    void leaveGroup(SpriteGroup* group);

    Graphic* getImage() const { return image_; }
    const std::string& getImageName() const { return imageName_; }
    SpriteGroup* getGroup() const { return group_; }
    bool isQueued() const { return queued_; }
    float getZoom() const { return zoom_; }
    float getAngle() const { return angle_; }
    float getAlpha() const { return alpha_; }

protected:
    std::string imageName_;
    Graphic* image_ = nullptr;
    bool queued_ = false;
    SpriteGroup* group_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
    float zoom_ = 1.0f;
    float angle_ = 0.0f;
    float alpha_ = 1.0f;

    friend class SpriteGroup;
};

}  // namespace vorl
