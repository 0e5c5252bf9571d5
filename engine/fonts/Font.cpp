#include "engine/fonts/Font.h"

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/SafeDelete.h"

namespace vorl {

namespace {

// An integer attribute as atoi reads it; 0 when absent.
int intAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value != nullptr ? std::atoi(value) : 0;
}

}  // namespace

Font::Font(std::string texturePath, const TiXmlElement* element)
    : texturePath_(std::move(texturePath)), element_(element)
{
}

Font::~Font() { Font::release(); }

void Font::init()
{
    Object::init();
    std::vector<Glyph> records;
    if (element_ != nullptr) {
        for (const TiXmlElement* c = element_->FirstChildElement("char"); c != nullptr;
             c = c->NextSiblingElement("char")) {
            const int x = intAttribute(c, "x");
            const int y = intAttribute(c, "y");
            const int width = intAttribute(c, "width");
            const int height = intAttribute(c, "height");
            Glyph g{};
            g.code = static_cast<std::uint8_t>(intAttribute(c, "id") & 0xff);
            g.pad = 0;
            g.x = static_cast<std::int16_t>(x);
            g.y = static_cast<std::int16_t>(y);
            g.x2 = static_cast<std::int16_t>(static_cast<std::int16_t>(x) + static_cast<std::int16_t>(width) - 1);
            g.y2 = static_cast<std::int16_t>(static_cast<std::int16_t>(y) + static_cast<std::int16_t>(height) - 1);
            g.width = static_cast<std::int16_t>(width);
            g.height = static_cast<std::int16_t>(height);
            records.push_back(g);
        }
    }
    glyphs_ = new Glyph[records.size() + 1];
    for (std::size_t i = 0; i < records.size(); ++i) glyphs_[i] = records[i];
    glyphs_[records.size()] = Glyph{};
    element_ = nullptr;  // the document goes away after loading
    drawer_ = new KBitmapFont(texturePath_, glyphs_);
}

void Font::release()
{
    if (!isInitialised()) return;
    if (drawer_ != nullptr) drawer_->freeGraphic();
    safeDelete(drawer_);
    safeDeleteArray(glyphs_);
    Object::release();
}

int Font::getHeight() const
{
    if (glyphs_ == nullptr) return 0;
    int height = 0;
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
