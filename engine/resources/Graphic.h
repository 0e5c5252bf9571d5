#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/resources/Resource.h"

class KGraphic;

namespace vorl {

// One picture. Its drawing state (flips, zoom, angle, alpha) belongs to the
// picture, not to a use of it: whoever draws it sets the state first (a
// sprite writes its own values right before drawing).
class Graphic : public Resource {
public:
    // A picture file, loaded by init.
    explicit Graphic(const std::string& path);
    // A picture made from pixels (0xAARRGGBB): width x height of the fill
    // colour with a one-pixel frame of the border colour when the two differ.
    // Initialised at once; its path is empty, and init does nothing on it.
    Graphic(unsigned width, unsigned height, std::uint32_t fill, std::uint32_t border, bool quality);
    ~Graphic() override;

    // Loads the file. Throws "Failed to load <path> graphic." when the platform
    // cannot decode it (the object then stays initialised, for release).
    void init() override;
    void release() override;
    void* getData() override;
    KGraphic* getPicture() const { return picture_; }

    // Whole pixels (truncated); the Graphic must be initialised.
    unsigned getWidth() const;
    unsigned getHeight() const;

    // Paints the picture, or the part source gives in picture pixels, with its
    // top-left corner at screen pixel (x, y). With zoom 1, angle 0 and alpha 1
    // it is a plain blended copy; otherwise zoom and rotation act about the
    // centre of the unscaled destination. Throws "Trying to draw a null-data
    // Graphic." without a picture. The Vector2 form truncates toward zero.
    void draw(int x, int y, const Rect* source = nullptr);
    void draw(const Vector2& position, const Rect* source = nullptr);

    // Fills the area with copies of the picture from its top-left corner:
    // whole copies go through draw (zoom, angle, alpha apply), the cut pieces
    // at the right and bottom edges are plain copies with the flips only,
    // blended or opaque as the blended flag says. An empty or negative area,
    // or a picture of no size, draws nothing.
    void drawTiled(const Rect& area);

    void setZoom(float zoom) { zoom_ = zoom; }
    void setAngle(float degrees) { angle_ = degrees; }
    void setAlpha(float alpha) { alpha_ = alpha; }
    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    void setBlended(bool blended) { blended_ = blended; }
    float getZoom() const { return zoom_; }
    float getAngle() const { return angle_; }
    float getAlpha() const { return alpha_; }
    bool getFlipX() const { return flipX_; }
    bool getFlipY() const { return flipY_; }
    bool isBlended() const { return blended_; }

private:
    void blitPiece(float width, float height, int x, int y);

    KGraphic* picture_ = nullptr;
    bool flipX_ = false;
    bool flipY_ = false;
    float zoom_ = 1.0f;
    float angle_ = 0.0f;
    bool blended_ = true;
    float alpha_ = 1.0f;
    std::uint32_t* pixels_ = nullptr;
};

}  // namespace vorl
