/*
 * Turns a font file's "char" elements into a glyph table, and measures and draws text through a
 * drawer built on that table. The constructor only stores its arguments; init must run while the
 * XML document is still alive, and it forgets the element afterwards. Until init has run,
 * measuring gives 0 and drawing does nothing.
 */
#include "engine/fonts/Font.h"

#include <tinyxml.h>

#include <cstdint>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/SafeDelete.h"
#include "engine/core/XmlFile.h"

namespace vorl {

namespace {

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
std::int16_t to16(int value)
{
    return static_cast<std::int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

}  // namespace

Font::Font(std::string texturePath, const TiXmlElement* element, std::string file)
    : texturePath_(std::move(texturePath)), element_(element), file_(std::move(file))
{
}

Font::~Font() { Font::release(); }

void Font::init()
{
    // Comes first so that the throw on a second call happens before glyphs_ and drawer_ could be
    // overwritten and leaked.
    Object::init();
    std::vector<Glyph> records;
    if (element_ != nullptr) {
        for (const TiXmlElement* c = element_->FirstChildElement("char"); c != nullptr;
             c = c->NextSiblingElement("char")) {
            const int id = xml::intAttribute(c, "id");
            if (id < 1 || id > 255) {
                const char* given = c->Attribute("id");
                Logger::log("Font file " + file_ + ": the glyph " +
                                (given != nullptr ? "with id " + std::string(given) : std::string("without an id")) +
                                " is outside 1..255 and is left out.",
                            1);
                continue;
            }
            Glyph g{};
            g.code = static_cast<std::uint8_t>(id);
            g.pad = 0;
            g.x = to16(xml::intAttribute(c, "x"));
            g.y = to16(xml::intAttribute(c, "y"));
            g.width = to16(xml::intAttribute(c, "width"));
            g.height = to16(xml::intAttribute(c, "height"));
            // x2 and y2 are the last pixels inside the glyph: x 10 and width 8 give x2 17. The sum
            // is made in int and clamped again, so x 32760 with width 10 gives 32767.
            g.x2 = to16(g.x + g.width - 1);
            g.y2 = to16(g.y + g.height - 1);
            records.push_back(g);
        }
    }
    // One record more than the glyphs read, for the zero code that ends the table. A font with no
    // usable "char" still gets a table, and getHeight then returns 0.
    glyphs_ = new Glyph[records.size() + 1];
    for (std::size_t i = 0; i < records.size(); ++i) glyphs_[i] = records[i];
    glyphs_[records.size()] = Glyph{};
    element_ = nullptr;  // the document goes away after loading
    drawer_ = new KBitmapFont(texturePath_, glyphs_);
}

void Font::release()
{
    if (!isInitialised()) return;
    // The drawer was built on glyphs_, so it goes before the array does.
    if (drawer_ != nullptr) drawer_->freeGraphic();
    safeDelete(drawer_);
    safeDeleteArray(glyphs_);
    Object::release();
}

int Font::getHeight() const
{
    if (glyphs_ == nullptr) return 0;
    int height = 0;
    // Needs no count: init ends the table with code 0 and lets no glyph with that code in.
    for (const Glyph* g = glyphs_; g->code != 0; ++g)
        if (g->height > height) height = g->height;
    return height;
}

int Font::getTextWidth(const std::string& text, int spacing) const
{
    if (drawer_ == nullptr) return 0;
    return drawer_->getStringWidth(text.c_str(), spacing);
}

void Font::drawText(const std::string& text, int x, int y, int spacing) const
{
    if (drawer_ != nullptr) drawer_->drawStringLeft(text.c_str(), x, y, spacing);
}

void Font::drawTextRight(const std::string& text, int x, int y, int spacing) const
{
    if (drawer_ != nullptr) drawer_->drawStringRight(text.c_str(), x, y, spacing);
}

void Font::drawTextCentered(const std::string& text, int x1, int x2, int y, int spacing) const
{
    if (drawer_ != nullptr) drawer_->drawStringCentered(text.c_str(), x1, x2, y, spacing);
}

}  // namespace vorl
