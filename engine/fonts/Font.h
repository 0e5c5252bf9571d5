#pragma once
#include <string>

#include "KBitmapFont.h"
#include "engine/core/Object.h"

class TiXmlElement;

namespace vorl {

// One record of a font's glyph table, in the layout the bitmap-text drawer
// reads: code (0 ends the table), x, y, x2 and y2 (inclusive), the pen
// advance and the height.
using Glyph = KGlyph;

// A bitmap font: a picture holding every character and the table of where
// each one lies in it. Text is measured and drawn through the platform's
// bitmap-text drawer; positions are whole pixels, y is the top of the glyph
// boxes, spacing is extra pixels after each glyph.
class Font : public Object {
public:
    // element is the font file's root element; it is read by init only, so it
    // must stay alive until then. file names the font file in log lines.
    Font(std::string texturePath, const TiXmlElement* element, std::string file = std::string());
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Builds the glyph table from the element's "char" children and the
    // drawer on the picture. A glyph whose id is outside 1..255 (0 would end
    // the table) is left out with a warning; positions and sizes are held
    // within 16 bits. Throws when called twice.
    void init() override;
    void release() override;

    // The tallest glyph before the end of the table; 0 without a table.
    int getHeight() const;
    // The sum of (advance + spacing) over the characters that have a glyph;
    // -1 for an empty text; 0 without a drawer.
    int getTextWidth(const std::string& text, int spacing) const;
    // Left end at x.
    void drawText(const std::string& text, int x, int y, int spacing) const;
    // Right end at x.
    void drawTextRight(const std::string& text, int x, int y, int spacing) const;
    // Centred between x1 and x2.
    void drawTextCentered(const std::string& text, int x1, int x2, int y, int spacing) const;

    const std::string& getTexturePath() const { return texturePath_; }
    // The table, ended by an all-zero record; null before init.
    const Glyph* getGlyphs() const { return glyphs_; }
    // The picture the text is drawn from; null before init.
    KGraphic* getPicture() const { return drawer_ != nullptr ? drawer_->getPicture() : nullptr; }

private:
    std::string texturePath_;
    const TiXmlElement* element_;
    std::string file_;
    Glyph* glyphs_ = nullptr;
    KBitmapFont* drawer_ = nullptr;
};

}  // namespace vorl
