// Drawing surface, colours and picture files for the picture generator.
//
// A Canvas owns a Cairo ARGB32 surface (premultiplied, as Cairo keeps it)
// and its context. Pictures leave the generator only through Image, which
// holds straight (not premultiplied) RGBA bytes, row by row from the top;
// the writers below take an Image, so every file on disk has straight alpha.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// 0xRRGGBB.
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighten(Rgb c, double t);  // towards white by t (0..1)
Rgb darken(Rgb c, double t);   // towards black by t (0..1)
Rgb grey(Rgb c, double t);     // towards its own luminance by t

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1.0);

// Straight-alpha RGBA picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, R G B A

    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Straight-alpha copy of the surface.
    Image image() const;
    // Paints another canvas at (x, y) with the given opacity.
    void paint(const Canvas& other, double x, double y, double alpha = 1.0);
    // Box-blurs the surface in place (three passes approximate a Gaussian).
    void blur(int radius);
    // Multiplies every pixel's alpha by the canvas-wide factor.
    void fade(double alpha);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Soft drop shadow of whatever `shape` draws (filled in black) onto `target`:
// the shape is drawn on a scratch canvas, blurred, and painted with an offset.
template <typename DrawShape>
void softShadow(Canvas& target, double dx, double dy, int blurRadius, double alpha, DrawShape shape)
{
    Canvas scratch(target.width(), target.height());
    cairo_set_source_rgb(scratch.cr(), 0, 0, 0);
    shape(scratch.cr());
    scratch.blur(blurRadius);
    target.paint(scratch, dx, dy, alpha);
}

// Deterministic pseudo-random numbers (xorshift64*), independent of the C library.
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    uint64_t next();
    double uniform();                    // [0, 1)
    double range(double lo, double hi);  // [lo, hi)
    int below(int n);                    // 0 .. n-1

private:
    uint64_t state_;
};

// Picture files. PNG is written with libpng (fixed settings, no time chunk);
// TGA is uncompressed 32-bit with alpha and the top-left origin flag; BMP is
// uncompressed 24-bit bottom-up (its pictures are opaque).
void writePng(const std::string& path, const Image& image);
void writeTga(const std::string& path, const Image& image);
void writeBmp(const std::string& path, const Image& image);
// Writes by the name's extension (".png", ".tga" or ".bmp"); throws otherwise.
void writePicture(const std::string& path, const Image& image);

// Readers for the same three forms (used to check the output).
Image readPng(const std::string& path);
Image readTga(const std::string& path);
Image readBmp(const std::string& path);
Image readPicture(const std::string& path);

// Text as a path, through FreeType on a font file given by path (no font
// lookup, so the outline is the same on every machine with that file).
// Adds the outline of `text` with its baseline start at the current point.
void textPath(cairo_t* cr, const std::string& fontFile, double size, const std::string& text);
// Ink extents of `text` in that font: x bearing, y bearing, width, height.
void textExtents(cairo_t* cr, const std::string& fontFile, double size, const std::string& text,
                 cairo_text_extents_t* out);

}  // namespace gfx
