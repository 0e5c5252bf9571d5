#pragma once
// Bitmap text drawn from a picture and a glyph table.
#include <cstdint>
#include <string>

class KGraphic;

// One glyph: 14 bytes, little-endian; a record with code 0 ends the table.
// x2 and y2 are inclusive.
struct KGlyph {
    std::uint8_t code;
    std::uint8_t pad;
    std::int16_t x, y, x2, y2, width, height;
};
static_assert(sizeof(KGlyph) == 14, "glyph records are 14 bytes");

class KBitmapFont {
public:
    // Loads the picture (true colour, alpha) and keeps the table pointer: the
    // table must outlive the font. Without a readable picture the font draws
    // nothing and measures -1.
    KBitmapFont(const std::string& picturePath, const KGlyph* table);
    ~KBitmapFont();
    KBitmapFont(const KBitmapFont&) = delete;
    KBitmapFont& operator=(const KBitmapFont&) = delete;

    void drawStringLeft(const char* text, int x, int y, int spacing);
    void drawStringRight(const char* text, int x, int y, int spacing);
    void drawStringCentered(const char* text, int x1, int x2, int y, int spacing);
    // -1 without picture or table or for an empty text; else the sum of
    // (width + spacing) over the characters that have a glyph, held within
    // the range of int. Drawing skips what lies a billion pixels out.
    int getStringWidth(const char* text, int spacing);
    void freeGraphic();
    // The font's picture; null once freed.
    KGraphic* getPicture() const { return picture_; }

private:
    const KGlyph* find(unsigned char c) const;
    KGraphic* picture_;
    const KGlyph* table_;
};
