/*
 * Provides the drawing surface, colour arithmetic, repeatable random numbers, picture files and
 * text outlines on top of cairo, libpng and FreeType. Drawing happens on a Canvas in cairo's
 * premultiplied format; image() converts it to an Image of straight RGBA bytes, the form that the
 * writers take and the readers return. writePicture and readPicture choose the codec by the ending
 * of the path. Fonts are loaded once and kept in a cache shared by textPath and textExtents.
 * Files, fonts or surfaces that cannot be opened or created are reported as std::runtime_error.
 */
#include "canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>

namespace gfx {

// Splits 0xRRGGBB into channels from 0 to 1: 0x8a4a1e gives about 0.54, 0.29 and 0.12. Bits above
// the lower 24 are ignored.
Rgb hex(uint32_t rgb) { return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0}; }

// Straight line from a at t = 0 to b at t = 1. t is not clamped, so values outside that range
// leave the segment.
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

Rgb lighten(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

// Fades towards the colour's own brightness. The weights add up to 1, so white stays white and
// greys do not change; pure red at t = 1 becomes 0.3 in all channels.
Rgb grey(Rgb c, double t)
{
    double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return mix(c, {l, l, l}, t);
}

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void addStop(cairo_pattern_t* p, double offset, Rgb c, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// ---------------------------------------------------------------------------
// Canvas

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_))
{
    // cairo returns an object in an error state instead of null, so cr_ can be created before this
    // check. cr_ is built from surface_, which the class must therefore declare first.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " surface");
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}

Canvas::~Canvas()
{
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// Converts the surface into straight RGBA bytes, top row first and without padding between rows.
Image Canvas::image() const
{
    // Makes cairo finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface_);
    Image out;
    out.width = width_;
    out.height = height_;
    out.rgba.resize(static_cast<size_t>(width_) * height_ * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are found by the stride, which may be longer than the width. A pixel is one native
        // 32-bit word with alpha on top, so the shifts below work for either byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width_; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * width_ + x) * 4];
            // A fully transparent pixel has no colour to recover, and the division below would be
            // by zero.
            if (a == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Premultiplied to straight, rounded.
            o[0] = static_cast<uint8_t>(std::min(255u, (r * 255 + a / 2) / a));
            // For example a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The cap
            // keeps a channel larger than its alpha from wrapping in the 8-bit result.
            o[1] = static_cast<uint8_t>(std::min(255u, (g * 255 + a / 2) / a));
            o[2] = static_cast<uint8_t>(std::min(255u, (b * 255 + a / 2) / a));
            o[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

// Lays the other canvas over this one with its corner at (x, y), under this canvas's current
// transformation. One alpha applies to the finished picture as a whole. Save and restore keep the
// caller's source colour.
void Canvas::paint(const Canvas& other, double x, double y, double alpha)
{
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface_, x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

namespace {

// One box-blur pass along rows (step 1) or columns (step = row length) of a
// premultiplied ARGB32 buffer, channel by channel, with clamped edges.
void boxPass(uint32_t* px, int count, int lines, int step, int lineStep, int radius, std::vector<uint32_t>& tmp)
{
    // The buffer is passed in so that successive passes can reuse its memory.
    tmp.resize(count);
    int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        uint32_t* base = px + static_cast<size_t>(l) * lineStep;
        for (int shift = 0; shift < 32; shift += 8) {
            // Positions beyond either end read the end pixel, so the window always holds the same
            // number of samples.
            auto at = [&](int i) -> int {
                i = std::clamp(i, 0, count - 1);
                return static_cast<int>((base[static_cast<size_t>(i) * step] >> shift) & 0xff);
            };
            // The sum slides along the line: each step adds the pixel entering the window and
            // drops the one leaving it, so the cost per pixel does not grow with the radius. With
            // radius 1 the values 0 0 90 0 0 become 0 30 30 30 0.
            int sum = 0;
            for (int i = -radius; i <= radius; ++i) sum += at(i);
            for (int i = 0; i < count; ++i) {
                uint32_t v = static_cast<uint32_t>((sum + window / 2) / window);
                // Shift 0 is the first channel handled and clears the old contents; the other
                // three are then merged into the same word.
                if (shift == 0) tmp[i] = 0;
                tmp[i] |= v << shift;
                sum += at(i + radius + 1) - at(i - radius);
            }
        }
        // Written back only after all four channels are done, because at() still reads the
        // unblurred pixels from base.
        for (int i = 0; i < count; ++i) base[static_cast<size_t>(i) * step] = tmp[i];
    }
}

}  // namespace

// Softens the canvas in place. It works on premultiplied pixels, so transparent neighbours do not
// bleed a false colour into the edges.
void Canvas::blur(int radius)
{
    if (radius <= 0) return;
    cairo_surface_flush(surface_);
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface_));
    int stridePx = cairo_image_surface_get_stride(surface_) / 4;
    // Only the box around what has been drawn needs blurring (plus the spread).
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = data + static_cast<size_t>(y) * stridePx;
        for (int x = 0; x < width_; ++x)
            if (row[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    }
    // Nothing has been drawn, so there is nothing to blur.
    if (x1 < 0) return;
    // Three passes of radius r reach 3 * r pixels. A requested radius of 6 gives r = 3, a reach of
    // 9 and a border of 10; radius 1 is raised to r = 1. The extra pixel keeps the box's rim
    // empty, so that the clamped edges repeat nothing, except where the canvas itself ends.
    int r = std::max(1, radius / 2);
    int spread = 3 * r + 1;
    x0 = std::max(0, x0 - spread);
    y0 = std::max(0, y0 - spread);
    x1 = std::min(width_ - 1, x1 + spread);
    y1 = std::min(height_ - 1, y1 + spread);
    uint32_t* origin = data + static_cast<size_t>(y0) * stridePx + x0;
    int w = x1 - x0 + 1, h = y1 - y0 + 1;
    std::vector<uint32_t> tmp;
    // Three box passes in a row come close to a Gaussian blur.
    for (int pass = 0; pass < 3; ++pass) {
        // Rows first, then columns: the second call swaps the counts and the steps, so the same
        // routine walks down the picture.
        boxPass(origin, w, h, 1, stridePx, r, tmp);
        boxPass(origin, h, w, stridePx, 1, r, tmp);
    }
    // Tells cairo that the pixels were changed behind its back; otherwise it could go on using
    // older contents.
    cairo_surface_mark_dirty(surface_);
}

// DEST_IN multiplies what is already drawn by the source's alpha, so the black given here never
// shows. An alpha of 0.5 halves the opacity of the whole canvas.
void Canvas::fade(double alpha)
{
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source_rgba(cr_, 0, 0, 0, alpha);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

// ---------------------------------------------------------------------------
// Random

uint64_t Random::next()
{
    // An xorshift generator with a final multiplication. A state of 0 would stay 0 through all
    // three steps, so the state must not be zero. Equal seeds give equal sequences, which keeps
    // the generated pictures the same from run to run.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 2685821657736338717ull;
}

// Uses the upper 53 bits, as many as a double holds exactly, divided by 2 to the power 53. The
// result can be 0 but never 1.
double Random::uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
double Random::range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
// Gives 0 to n - 1, since uniform() stays below 1: with n = 6 a value of 0.99 gives 5.
int Random::below(int n) { return static_cast<int>(uniform() * n); }

// ---------------------------------------------------------------------------
// Files

namespace {

// Lets a unique_ptr close the file on every way out, including exceptions.
struct FileCloser {
    void operator()(FILE* f) const
    {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Never returns a null handle, so callers can use the result without a test.
File openFile(const std::string& path, const char* mode)
{
    File f(std::fopen(path.c_str(), mode));
    if (!f) throw std::runtime_error("cannot open " + path);
    return f;
}

// Low byte first, as both TGA and BMP require: 442, or 0x01ba, is stored as ba 01.
void put16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(static_cast<uint8_t>(x & 0xff));
    v.push_back(static_cast<uint8_t>((x >> 8) & 0xff));
}

void put32(std::vector<uint8_t>& v, uint32_t x)
{
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

void writeAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    File f = openFile(path, "wb");
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw std::runtime_error("cannot write " + path);
}

std::vector<uint8_t> readAll(const std::string& path)
{
    File f = openFile(path, "rb");
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    return bytes;
}

// Compares case-sensitively, so ".PNG" does not match ".png". The length test comes first because
// the subtraction would wrap around for a string shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void writePng(const std::string& path, const Image& image)
{
    File f = openFile(path, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) throw std::runtime_error("libpng: out of memory");
    // libpng reports errors by jumping back to this point. The branch frees its structures and
    // turns the error into an exception; f closes itself as the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: cannot write " + path);
    }
    png_init_io(png, f.get());
    png_set_compression_level(png, 6);
    // An opaque picture goes without its alpha: the same pixels, a quarter
    // less to inflate and no alpha to add back when the game decodes it.
    bool opaque = true;
    // Looks at the alpha bytes only, from index 3 in steps of 4, and stops at the first one that
    // is not 255.
    for (size_t i = 3; i < image.rgba.size() && opaque; i += 4) opaque = image.rgba[i] == 255;
    png_set_IHDR(png, info, image.width, image.height, 8, opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng drops the fourth byte of each pixel itself.
    if (opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < image.height; ++y) png_write_row(png, const_cast<png_bytep>(image.pixel(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void writeTga(const std::string& path, const Image& image)
{
    std::vector<uint8_t> v;
    v.reserve(18 + image.rgba.size());
    v.push_back(0);  // no image id
    v.push_back(0);  // no colour map
    v.push_back(2);  // uncompressed true colour
    // The five bytes of the colour map description, unused here; the next two values are the
    // picture's x and y origin.
    for (int i = 0; i < 5; ++i) v.push_back(0);
    put16(v, 0);
    put16(v, 0);
    put16(v, static_cast<unsigned>(image.width));
    put16(v, static_cast<unsigned>(image.height));
    v.push_back(32);
    v.push_back(0x28);  // 8 alpha bits, top-left origin
    // TGA stores blue first, so red and blue change places. Alpha stays straight.
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        v.push_back(image.rgba[i + 2]);
        v.push_back(image.rgba[i + 1]);
        v.push_back(image.rgba[i + 0]);
        v.push_back(image.rgba[i + 3]);
    }
    writeAll(path, v);
}

void writeBmp(const std::string& path, const Image& image)
{
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
    uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
    uint32_t dataBytes = rowBytes * static_cast<uint32_t>(image.height);
    std::vector<uint8_t> v;
    v.push_back('B');
    v.push_back('M');
    // Total file size: 14 bytes of file header, 40 of info header, then the rows.
    put32(v, 54 + dataBytes);
    put32(v, 0);
    put32(v, 54);
    put32(v, 40);
    put32(v, static_cast<uint32_t>(image.width));
    put32(v, static_cast<uint32_t>(image.height));  // positive: bottom-up rows
    put16(v, 1);
    put16(v, 24);
    put32(v, 0);  // no compression
    put32(v, dataBytes);
    put32(v, 2835);
    put32(v, 2835);
    put32(v, 0);
    put32(v, 0);
    // Starts with the bottom row, to agree with the positive height in the header.
    for (int y = image.height - 1; y >= 0; --y) {
        size_t start = v.size();
        for (int x = 0; x < image.width; ++x) {
            // The source is RGBA, so taking index 2 first gives the BGR order of the file. A
            // channel of 200 at alpha 128 is stored as 100.
            const uint8_t* p = image.pixel(x, y);
            // Opaque format: composite over black so a stray alpha cannot leak colour.
            v.push_back(static_cast<uint8_t>(p[2] * p[3] / 255));
            v.push_back(static_cast<uint8_t>(p[1] * p[3] / 255));
            v.push_back(static_cast<uint8_t>(p[0] * p[3] / 255));
        }
        while (v.size() - start < rowBytes) v.push_back(0);
    }
    writeAll(path, v);
}

void writePicture(const std::string& path, const Image& image)
{
    if (endsWith(path, ".png")) writePng(path, image);
    else if (endsWith(path, ".tga")) writeTga(path, image);
    else if (endsWith(path, ".bmp")) writeBmp(path, image);
    else throw std::runtime_error("no picture writer for " + path);
}

Image readPng(const std::string& path)
{
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) throw std::runtime_error("cannot read PNG " + path);
    // Asks for 8-bit RGBA whatever the file holds, and libpng converts. This must be set before
    // PNG_IMAGE_SIZE below, which computes the byte count from it.
    png.format = PNG_FORMAT_RGBA;
    Image out;
    out.width = static_cast<int>(png.width);
    out.height = static_cast<int>(png.height);
    out.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, out.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        throw std::runtime_error("cannot decode PNG " + path);
    }
    return out;
}

// Reads the kind of file writeTga produces, and also pictures stored bottom row first. The result
// always starts with the top row.
Image readTga(const std::string& path)
{
    std::vector<uint8_t> b = readAll(path);
    // The size is tested first, so the header bytes are not touched in a file too short to have
    // them.
    if (b.size() < 18 || b[2] != 2 || b[16] != 32) throw std::runtime_error("not an uncompressed 32-bit TGA: " + path);
    Image out;
    out.width = b[12] | (b[13] << 8);
    out.height = b[14] | (b[15] << 8);
    bool topLeft = (b[17] & 0x20) != 0;
    // Skips the optional id text, whose length is the first header byte.
    size_t start = 18 + b[0];
    if (b.size() < start + static_cast<size_t>(out.width) * out.height * 4)
        throw std::runtime_error("short TGA: " + path);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // For a bottom-up file of height 4, output row 0 comes from stored row 3.
        int sy = topLeft ? y : out.height - 1 - y;
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* s = &b[start + (static_cast<size_t>(sy) * out.width + x) * 4];
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    return out;
}

Image readBmp(const std::string& path)
{
    std::vector<uint8_t> b = readAll(path);
    // Assembles a 32-bit value from four bytes, lowest first.
    auto u32 = [&](size_t o) {
        return static_cast<uint32_t>(b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (b[o + 3] << 24));
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || (b[28] | (b[29] << 8)) != 24 || u32(30) != 0)
        throw std::runtime_error("not an uncompressed 24-bit BMP: " + path);
    Image out;
    out.width = static_cast<int>(u32(18));
    // A negative height marks a file stored top row first. The sign picks the row order below, and
    // the picture's height is its absolute value.
    int32_t h = static_cast<int32_t>(u32(22));
    out.height = h < 0 ? -h : h;
    uint32_t offset = u32(10);
    uint32_t rowBytes = (static_cast<uint32_t>(out.width) * 3 + 3) & ~3u;
    if (b.size() < offset + rowBytes * static_cast<size_t>(out.height)) throw std::runtime_error("short BMP: " + path);
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        int sy = h < 0 ? y : out.height - 1 - y;
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* s = &b[offset + sy * rowBytes + x * 3];
            uint8_t* d = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            // The 24-bit format has no alpha, so every pixel is opaque.
            d[3] = 255;
        }
    }
    return out;
}

Image readPicture(const std::string& path)
{
    if (endsWith(path, ".png")) return readPng(path);
    if (endsWith(path, ".tga")) return readTga(path);
    if (endsWith(path, ".bmp")) return readBmp(path);
    throw std::runtime_error("no picture reader for " + path);
}

// ---------------------------------------------------------------------------
// Text outlines

namespace {

// Owns the FreeType library and, per font path, the loaded face with the cairo face built on it.
struct FontCache {
    FT_Library library = nullptr;
    std::map<std::string, std::pair<FT_Face, cairo_font_face_t*>> faces;
    // Releases in order of dependence: each cairo face before the FreeType face it wraps, and the
    // library last.
    ~FontCache()
    {
        for (auto& entry : faces) {
            cairo_font_face_destroy(entry.second.second);
            FT_Done_Face(entry.second.first);
        }
        if (library) FT_Done_FreeType(library);
    }
    // Loads a font on first request and returns the stored face afterwards. The cache keeps
    // ownership, so callers must not destroy the pointer. A font that fails to load throws before
    // it is stored, so a later request tries again.
    cairo_font_face_t* get(const std::string& file)
    {
        auto it = faces.find(file);
        if (it != faces.end()) return it->second.second;
        if (!library && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
        FT_Face face = nullptr;
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) throw std::runtime_error("cannot load font " + file);
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        faces[file] = {face, cf};
        return cf;
    }
};

// Created on first use and destroyed at program exit, so the faces stay valid in between.
FontCache& fontCache()
{
    static FontCache cache;
    return cache;
}

// Shared by drawing and measuring, so both see the same font, size and options. Hinting is off for
// shapes and metrics, so outlines are not bent to the pixel grid and advances are not rounded to
// whole pixels. The settings stay on the context afterwards.
void selectFont(cairo_t* cr, const std::string& fontFile, double size)
{
    cairo_set_font_face(cr, fontCache().get(fontFile));
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

}  // namespace

// Adds the outlines to the current path, starting at the current point, and paints nothing; the
// caller fills or strokes them.
void textPath(cairo_t* cr, const std::string& fontFile, double size, const std::string& text)
{
    selectFont(cr, fontFile, size);
    cairo_text_path(cr, text.c_str());
}

// Measures without drawing. Its results fit what textPath produces for the same font, size and
// text.
void textExtents(cairo_t* cr, const std::string& fontFile, double size, const std::string& text,
                 cairo_text_extents_t* out)
{
    selectFont(cr, fontFile, size);
    cairo_text_extents(cr, text.c_str(), out);
}

}  // namespace gfx
