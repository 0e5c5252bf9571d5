#include "KBitmapFont.h"

#include "KGraphic.h"
#include "Platform.h"

#include <cstdio>
#include <cstring>

KBitmapFont::KBitmapFont(const std::string& picturePath, const KGlyph* table)
    : picture_(new KGraphic), table_(table) {
    if (!picture_->loadPicture(plat::nativePath(picturePath), true, true)) {
        std::fprintf(stderr, "Font picture %s could not be loaded; its text is not drawn.\n", picturePath.c_str());
        freeGraphic();
    }
}

KBitmapFont::~KBitmapFont() { freeGraphic(); }

void KBitmapFont::freeGraphic() {
    delete picture_;
    picture_ = nullptr;
}

// Glyph codes are bytes: compared unsigned, so codes above 127 match too.
const KGlyph* KBitmapFont::find(unsigned char c) const {
    for (const KGlyph* g = table_; g && g->code != 0; ++g)
        if (g->code == c) return g;
    return nullptr;
}

void KBitmapFont::drawStringLeft(const char* text, int x, int y, int spacing) {
    if (!picture_ || !table_ || !text) return;
    int pen = x;
    for (const char* p = text; *p; ++p) {
        const KGlyph* g = find(static_cast<unsigned char>(*p));
        if (!g) continue;
        picture_->blitAlphaRect(g->x, g->y, g->x2 + 1, g->y2 + 1, pen, y);
        pen += g->width + spacing;
    }
}

void KBitmapFont::drawStringRight(const char* text, int x, int y, int spacing) {
    if (!picture_ || !table_ || !text) return;
    int pen = x;
    for (std::size_t i = std::strlen(text); i-- > 0;) {
        const KGlyph* g = find(static_cast<unsigned char>(text[i]));
        if (!g) continue;
        pen -= g->width + spacing;
        picture_->blitAlphaRect(g->x, g->y, g->x2 + 1, g->y2 + 1, pen, y);
    }
}

void KBitmapFont::drawStringCentered(const char* text, int x1, int x2, int y, int spacing) {
    const int w = getStringWidth(text, spacing);
    if (w > 0) drawStringLeft(text, x1 + (x2 - w - x1) / 2, y, spacing);
}

int KBitmapFont::getStringWidth(const char* text, int spacing) {
    if (!picture_ || !table_ || !text || !*text) return -1;
    int width = 0;
    for (const char* p = text; *p; ++p)
        if (const KGlyph* g = find(static_cast<unsigned char>(*p))) width += g->width + spacing;
    return width;
}
