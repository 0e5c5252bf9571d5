// gen_fonts: rasterises TrueType faces into the game's bitmap fonts.
//
//   gen_fonts TABLE FONT_DIR OUT_DIR
//
// For every row of TABLE (see fonts.txt) it writes OUT_DIR/NAME.font.tga, a
// 32-bit top-left-origin TGA with straight alpha holding printable ASCII
// 32..126, and OUT_DIR/NAME.font.xml, the glyph table the engine reads:
// <font name="NAME"><char id x y width height/>...</font>.
//
// The bitmap-text drawer has no baseline and no bearing: a glyph box is
// blitted with its top at the line top and its width is also the pen
// advance. So every box here is the full line height with the ink sitting on
// a common baseline, and every box is at least as wide as the glyph's
// advance; a glyph whose ink reaches outside its advance gets a wider box
// rather than clipped ink.
//
// Exit status 0 on success; 1 with a message on stderr naming the table row
// or file that failed.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kGap = 1;  // transparent pixels between boxes, for filtering

// Pixel (x, y) of a buffer `width` pixels wide, counted in size_t so that the
// product cannot overflow; x and y lie inside the buffer.
size_t cell(int x, int y, int width)
{
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
}

struct Colour {
    float r = 0, g = 0, b = 0;
};

struct FontSpec {
    std::string name;
    std::string face;
    int pixelSize = 0;
    Colour colour;
    int outline = 0;
    Colour outlineColour;
    int shadow = 0;
    int line = 0;  // line of the table, for messages
};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Colour parseColour(const std::string& text, const std::string& where)
{
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw Failure(where + ": colour \"" + text + "\" is not RRGGBB");
    unsigned long v = std::stoul(text, nullptr, 16);
    return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
            static_cast<float>(v & 0xff) / 255.0f};
}

bool isFontName(const std::string& name)
{
    if (name.empty()) return false;
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::vector<FontSpec> readTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in) throw Failure("cannot open font table " + path);
    std::vector<FontSpec> specs;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string where = path + ":" + std::to_string(number);
        if (w.size() != 7) throw Failure(where + ": expected 7 columns, found " + std::to_string(w.size()));
        FontSpec f;
        f.line = number;
        f.name = w[0];
        if (!isFontName(f.name)) throw Failure(where + ": font name \"" + f.name + "\" is not a plain identifier");
        for (const auto& other : specs)
            if (other.name == f.name) throw Failure(where + ": font \"" + f.name + "\" is listed twice");
        f.face = w[1];
        try {
            f.pixelSize = std::stoi(w[2]);
            f.outline = std::stoi(w[4]);
            f.shadow = std::stoi(w[6]);
        } catch (const std::exception&) {
            throw Failure(where + ": size, outline and shadow must be numbers");
        }
        if (f.pixelSize < 6 || f.pixelSize > 128) throw Failure(where + ": pixel size out of range 6..128");
        if (f.outline < 0 || f.outline > 4) throw Failure(where + ": outline out of range 0..4");
        if (f.shadow < 0 || f.shadow > 4) throw Failure(where + ": shadow out of range 0..4");
        f.colour = parseColour(w[3], where);
        f.outlineColour = parseColour(w[5], where);
        specs.push_back(f);
    }
    if (specs.empty()) throw Failure("font table " + path + " lists no font");
    return specs;
}

// One rendered glyph: its coverage bitmap and metrics in whole pixels.
struct RawGlyph {
    int code = 0;
    int advance = 0;
    int left = 0;  // ink left edge relative to the pen
    int top = 0;   // ink top edge above the baseline
    int width = 0, rows = 0;
    std::vector<float> coverage;  // rows x width, 0..1
};

// A finished glyph box of the atlas: straight-alpha RGBA, box width x height.
struct Box {
    int code = 0;
    int width = 0;
    int x = 0, y = 0;  // place in the atlas
    std::vector<float> r, g, b, a;
};

class FreeTypeLibrary {
public:
    FreeTypeLibrary()
    {
        if (FT_Init_FreeType(&lib_)) throw Failure("FreeType could not be initialised");
    }
    ~FreeTypeLibrary() { FT_Done_FreeType(lib_); }
    FreeTypeLibrary(const FreeTypeLibrary&) = delete;
    FreeTypeLibrary& operator=(const FreeTypeLibrary&) = delete;
    FT_Library get() const { return lib_; }

private:
    FT_Library lib_ = nullptr;
};

class Face {
public:
    Face(FT_Library lib, const std::string& path)
    {
        if (FT_New_Face(lib, path.c_str(), 0, &face_)) throw Failure("cannot open font face " + path);
    }
    ~Face() { FT_Done_Face(face_); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    FT_Face get() const { return face_; }

private:
    FT_Face face_ = nullptr;
};

std::vector<RawGlyph> renderGlyphs(FT_Face face, const FontSpec& spec)
{
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(spec.pixelSize)))
        throw Failure("font " + spec.name + ": pixel size " + std::to_string(spec.pixelSize) + " refused by " +
                      spec.face);
    std::vector<RawGlyph> glyphs;
    for (int code = kFirstChar; code <= kLastChar; ++code) {
        if (FT_Get_Char_Index(face, static_cast<FT_ULong>(code)) == 0)
            throw Failure("font " + spec.name + ": face " + spec.face + " has no glyph for character " +
                          std::to_string(code));
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            throw Failure("font " + spec.name + ": character " + std::to_string(code) + " could not be rendered");
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.rows > 0)
            throw Failure("font " + spec.name + ": unexpected bitmap mode for character " + std::to_string(code));
        RawGlyph g;
        g.code = code;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.rows = static_cast<int>(bm.rows);
        g.coverage.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0.0f);
        for (int y = 0; y < g.rows; ++y)
            for (int x = 0; x < g.width; ++x)
                g.coverage[cell(x, y, g.width)] = static_cast<float>(bm.buffer[y * bm.pitch + x]) / 255.0f;
        if (g.advance <= 0)
            throw Failure("font " + spec.name + ": character " + std::to_string(code) + " has no advance");
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

// Places the glyph's ink in a box with the baseline at `baseline` and makes
// the outline and shadow layers. All boxes share the same height.
Box composeBox(const RawGlyph& g, const FontSpec& spec, int height, int baseline)
{
    const int pad = spec.outline;
    // Every box is the advance plus the same margin for outline and shadow,
    // so glyphs of one advance (the digits) keep one width; only ink that
    // reaches past that widens its own box.
    const int originX = std::max(pad, pad - g.left);  // pen position inside the box
    int width = originX + g.advance + pad + spec.shadow;
    if (g.width > 0) width = std::max(width, originX + g.left + g.width + pad + spec.shadow);

    const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<float> fill(n, 0.0f);
    const int inkX = originX + g.left;
    const int inkY = baseline - g.top;
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x) {
            int bx = inkX + x, by = inkY + y;
            if (bx < 0 || by < 0 || bx >= width || by >= height)
                throw Failure("font " + spec.name + ": ink of character " + std::to_string(g.code) +
                              " falls outside its box");
            fill[cell(bx, by, width)] = g.coverage[cell(x, y, g.width)];
        }

    auto at = [&](const std::vector<float>& layer, int x, int y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0f;
        return layer[cell(x, y, width)];
    };

    // Outline: the ink dilated by a disc of radius `pad`, antialiased at the rim.
    std::vector<float> ring(n, 0.0f);
    if (pad > 0) {
        const float radius = static_cast<float>(pad);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float best = 0.0f;
                for (int dy = -pad - 1; dy <= pad + 1; ++dy)
                    for (int dx = -pad - 1; dx <= pad + 1; ++dx) {
                        float weight = std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
                        if (weight > 0.0f) best = std::max(best, at(fill, x + dx, y + dy) * weight);
                    }
                ring[cell(x, y, width)] = best;
            }
    }

    // Shadow: the visible shape (ink or outline), moved down-right, half opaque.
    std::vector<float> shade(n, 0.0f);
    if (spec.shadow > 0) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                float src =
                    std::max(at(fill, x - spec.shadow, y - spec.shadow), at(ring, x - spec.shadow, y - spec.shadow));
                shade[cell(x, y, width)] = 0.55f * src;
            }
    }

    Box box;
    box.code = g.code;
    box.width = width;
    box.r.resize(n);
    box.g.resize(n);
    box.b.resize(n);
    box.a.resize(n);
    // Fully transparent pixels carry the colour of the edge next to them, so
    // that a filtered (scaled) draw blends towards it and not towards black.
    const Colour edge = pad > 0 ? spec.outlineColour : spec.colour;
    for (size_t i = 0; i < n; ++i) {
        // straight-alpha "over": fill over ring over shadow
        float a = shade[i];
        Colour c{0, 0, 0};
        auto over = [&](const Colour& top, float ta) {
            float out = ta + a * (1.0f - ta);
            if (out > 0.0f) {
                c.r = (top.r * ta + c.r * a * (1.0f - ta)) / out;
                c.g = (top.g * ta + c.g * a * (1.0f - ta)) / out;
                c.b = (top.b * ta + c.b * a * (1.0f - ta)) / out;
            }
            a = out;
        };
        if (pad > 0) over(spec.outlineColour, ring[i]);
        over(spec.colour, fill[i]);
        if (a <= 0.0f) c = edge;
        box.r[i] = c.r;
        box.g[i] = c.g;
        box.b[i] = c.b;
        box.a[i] = a;
    }
    return box;
}

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Shelf packing in code order; returns the atlas height for the given width,
// or -1 when a box is wider than the atlas.
int pack(std::vector<Box>& boxes, int atlasWidth, int height)
{
    int x = kGap, y = kGap;
    for (auto& b : boxes) {
        if (b.width + 2 * kGap > atlasWidth) return -1;
        if (x + b.width + kGap > atlasWidth) {
            x = kGap;
            y += height + kGap;
        }
        b.x = x;
        b.y = y;
        x += b.width + kGap;
    }
    return y + height + kGap;
}

void writeTga(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bgra)
{
    std::ofstream out(path, std::ios::binary);
    if (!out) throw Failure("cannot write " + path);
    std::uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    header[12] = static_cast<std::uint8_t>(width & 0xff);
    header[13] = static_cast<std::uint8_t>(width >> 8);
    header[14] = static_cast<std::uint8_t>(height & 0xff);
    header[15] = static_cast<std::uint8_t>(height >> 8);
    header[16] = 32;
    header[17] = 0x28;  // 8 alpha bits, first row is the top row
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    out.write(reinterpret_cast<const char*>(bgra.data()), static_cast<std::streamsize>(bgra.size()));
    if (!out) throw Failure("cannot write " + path);
}

void writeXml(const std::string& path, const FontSpec& spec, const std::vector<Box>& boxes, int height)
{
    std::ofstream out(path);
    if (!out) throw Failure("cannot write " + path);
    out << "<?xml version=\"1.0\" ?>\n";
    out << "<font name=\"" << spec.name << "\">\n";
    for (const auto& b : boxes)
        out << "  <char id=\"" << b.code << "\" x=\"" << b.x << "\" y=\"" << b.y << "\" width=\"" << b.width
            << "\" height=\"" << height << "\" />\n";
    out << "</font>\n";
    if (!out) throw Failure("cannot write " + path);
}

void makeFont(FT_Library lib, const FontSpec& spec, const std::string& fontDir, const std::string& outDir)
{
    Face face(lib, fontDir + "/" + spec.face);
    std::vector<RawGlyph> glyphs = renderGlyphs(face.get(), spec);

    int ascent = 0, descent = 0;
    for (const auto& g : glyphs) {
        if (g.rows == 0) continue;
        ascent = std::max(ascent, g.top);
        descent = std::max(descent, g.rows - g.top);
    }
    const int pad = spec.outline;
    const int baseline = pad + ascent;
    const int height = pad + ascent + descent + pad + spec.shadow;

    std::vector<Box> boxes;
    boxes.reserve(glyphs.size());
    for (const auto& g : glyphs) boxes.push_back(composeBox(g, spec, height, baseline));

    int atlasWidth = 128, atlasHeight = -1;
    for (; atlasWidth <= 2048; atlasWidth *= 2) {
        atlasHeight = pack(boxes, atlasWidth, height);
        if (atlasHeight > 0 && atlasHeight <= atlasWidth) break;
    }
    if (atlasHeight <= 0 || atlasWidth > 2048) throw Failure("font " + spec.name + " does not fit a 2048-pixel atlas");

    std::vector<std::uint8_t> bgra(static_cast<size_t>(atlasWidth * atlasHeight * 4), 0);
    const Colour edge = pad > 0 ? spec.outlineColour : spec.colour;
    for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = toByte(edge.b);
        bgra[i + 1] = toByte(edge.g);
        bgra[i + 2] = toByte(edge.r);
    }
    for (const auto& b : boxes)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < b.width; ++x) {
                size_t src = cell(x, y, b.width);
                size_t dst = cell(b.x + x, b.y + y, atlasWidth) * 4;
                bgra[dst] = toByte(b.b[src]);
                bgra[dst + 1] = toByte(b.g[src]);
                bgra[dst + 2] = toByte(b.r[src]);
                bgra[dst + 3] = toByte(b.a[src]);
            }

    writeTga(outDir + "/" + spec.name + ".font.tga", atlasWidth, atlasHeight, bgra);
    writeXml(outDir + "/" + spec.name + ".font.xml", spec, boxes, height);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: gen_fonts TABLE FONT_DIR OUT_DIR\n";
        return 2;
    }
    try {
        const std::vector<FontSpec> specs = readTable(argv[1]);
        FreeTypeLibrary lib;
        for (const auto& spec : specs) makeFont(lib.get(), spec, argv[2], argv[3]);
    } catch (const Failure& e) {
        std::cerr << "gen_fonts: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
