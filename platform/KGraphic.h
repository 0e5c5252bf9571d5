#pragma once
// A picture and the drawing operations on the current frame.
//
// Source rectangles are in picture pixels with exclusive right and bottom
// edges; destinations are whole screen pixels. Alpha is straight (not
// premultiplied). A growing angle turns a picture counter-clockwise on screen;
// rotation and zoom act about the centre of the unscaled destination.
// Pictures can be loaded before a window exists: the texture is made at the
// first blit. A picture file is checked when loaded (a file that does not
// decode fails there) but its pixels are not kept: they are decoded for its
// first draw, ahead on worker threads when asked (decodeAhead), else by the
// frame that first draws it, into its texture, the one copy of its pixels,
// shared by the pictures loaded from the same unchanged file. A new renderer
// decodes the file again, and so does the next draw of a picture whose
// pixels the picture budget dropped (those not drawn for longest go first
// once all of them hold more than it); a file gone, spoilt or resized by
// its first draw is not drawn, with a line on the standard error stream.
#include <cstdint>
#include <string>
#include <vector>

namespace plat {
struct PictureImpl;
}

class KGraphic {
public:
    KGraphic();
    ~KGraphic();
    KGraphic(const KGraphic&) = delete;
    KGraphic& operator=(const KGraphic&) = delete;

    // PNG, JPEG, BMP by their contents, TGA when the name says ".tga".
    // Pictures larger than 4096 on a side are refused from their header,
    // before decoding, and so is anything but a regular file of at most
    // plat::kMaxDataFileBytes. False when unreadable, with the reason in
    // problem when given.
    bool loadPicture(const std::string& file, bool trueColour, bool alpha, std::string* problem = nullptr);
    // Pixels 0xAARRGGBB row by row from the top; the array must stay alive.
    bool makePictureFromArray(std::uint32_t* pixels, int width, int height, bool quality);
    void freePicture();

    // The pixels of those of the pictures (loaded from files; null ones and
    // those not loaded are passed over) that would be decoded at their next
    // draw are decoded from now on, in this order, on worker threads, so
    // that the draw only makes their textures. For a screen about to be
    // shown: they count as drawn now for the picture budget. Returns at once;
    // the thread that draws must call it.
    static void decodeAhead(const std::vector<KGraphic*>& pictures);

    float getWidth() const;
    float getHeight() const;

    void blitAlphaRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX = false, bool flipY = false);
    void blitRect(float x1, float y1, float x2, float y2, int dx, int dy, bool flipX = false, bool flipY = false);
    // Nothing is drawn when zoom is 0 or alpha is not above 0; alpha 0..1.
    void blitAlphaRectFx(float x1, float y1, float x2, float y2, int dx, int dy, float angle, float zoom, float alpha,
                         bool flipX = false, bool flipY = false);
    // The picture repeated over a w x h quad, texture coordinates 0..extent,
    // opaque. Only angle 0 is supported.
    void drawRotated(float x, float y, float w, float h, float extent, float angle);

    // Flat rectangle, right and bottom exclusive; r, g, b on 0..255, a on 0..1.
    static void drawRect(float x1, float y1, float x2, float y2, float r, float g, float b, float a);
    static void setClearColor(float r, float g, float b, float a);
    static void setTextureQuality(bool smooth);
    // Screen-pixel view; clears the frame with the clear colour when asked.
    static void setView(float x, float y, float angle, float zoom, bool clear);
    // The size of the frame being drawn (the window's 800 x 600); false, and
    // nothing is drawn, while there is none.
    static bool getFrameSize(int& width, int& height);
    static void resetView();

private:
    plat::PictureImpl* impl_;
};
