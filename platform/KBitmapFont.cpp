#include "KBitmapFont.h"

#include "KGraphic.h"
#include "Platform.h"

#include <climits>
#include <cstdio>
#include <cstring>

KBitmapFont::KBitmapFont(const std::string& picturePath, const KGlyph* table) : picture_(new KGraphic), table_(table)
{
    if (!picture_->loadPicture(plat::nativePath(picturePath), true, true)) {
        std::fprintf(stderr, "Font picture %s could not be loaded; its text is not drawn.\n", picturePath.c_str());
        freeGraphic();
    }
}

KBitmapFont::~KBitmapFont() { freeGraphic(); }

void KBitmapFont::freeGraphic()
{
    delete picture_;
    picture_ = nullptr;
}

// Glyph codes are bytes: compared unsigned, so codes above 127 match too.
const KGlyph* KBitmapFont::find(unsigned char c) const
{
    for (const KGlyph* g = table_; g && g->code != 0; ++g)
        if (g->code == c) return g;
    return nullptr;
}

namespace {

// Pens run in 64 bits: a long text with a wide spacing walks far past the
// ends of an int. Nothing that far out is on screen.
constexpr long long kFarOut = 1LL << 30;

int clampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Blits the glyph's rectangle with its top-left corner at (x, y), clipped to
// the picture: the part of a glyph that lies outside the picture is not
// drawn, and the rest stays where it would have been.
void blitGlyph(KGraphic& picture, const KGlyph& g, long long x, int y)
{
    const int width = static_cast<int>(picture.getWidth());
    const int height = static_cast<int>(picture.getHeight());
    const int x1 = g.x < 0 ? 0 : g.x;
    const int y1 = g.y < 0 ? 0 : g.y;
    const int x2 = g.x2 + 1 > width ? width : g.x2 + 1;
    const int y2 = g.y2 + 1 > height ? height : g.y2 + 1;
    if (x2 <= x1 || y2 <= y1) return;
    const long long dx = x + (x1 - g.x);
    const long long dy = static_cast<long long>(y) + (y1 - g.y);
    if (dx < -kFarOut || dx > kFarOut || dy < -kFarOut || dy > kFarOut) return;
    picture.blitAlphaRect(static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                          static_cast<float>(y2), static_cast<int>(dx), static_cast<int>(dy));
}

}  // namespace

void KBitmapFont::drawStringLeft(const char* text, int x, int y, int spacing)
{
    if (!picture_ || !table_ || !text) return;
    long long pen = x;
    for (const char* p = text; *p && pen <= kFarOut; ++p) {
        const KGlyph* g = find(static_cast<unsigned char>(*p));
        if (!g) continue;
        blitGlyph(*picture_, *g, pen, y);
        pen += g->width + static_cast<long long>(spacing);
    }
}

void KBitmapFont::drawStringRight(const char* text, int x, int y, int spacing)
{
    if (!picture_ || !table_ || !text) return;
    long long pen = x;
    for (std::size_t i = std::strlen(text); i-- > 0 && pen >= -kFarOut;) {
        const KGlyph* g = find(static_cast<unsigned char>(text[i]));
        if (!g) continue;
        pen -= g->width + static_cast<long long>(spacing);
        blitGlyph(*picture_, *g, pen, y);
    }
}

void KBitmapFont::drawStringCentered(const char* text, int x1, int x2, int y, int spacing)
{
    const int w = getStringWidth(text, spacing);
    if (w > 0) drawStringLeft(text, clampToInt(x1 + (static_cast<long long>(x2) - w - x1) / 2), y, spacing);
}

int KBitmapFont::getStringWidth(const char* text, int spacing)
{
    if (!picture_ || !table_ || !text || !*text) return -1;
    long long width = 0;
    for (const char* p = text; *p; ++p)
        if (const KGlyph* g = find(static_cast<unsigned char>(*p))) width += g->width + static_cast<long long>(spacing);
    return clampToInt(width);
}
