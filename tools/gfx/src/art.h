// Shared drawing pieces of the game's look: palette, gems, coins, ring
// fragments, pointer arrows, sparkles. Every function draws with the current
// transformation of `cr`, so callers scale and place them freely.
#pragma once

#include "canvas.h"

#include <string>
#include <utility>
#include <vector>

namespace gfx {

namespace palette {
inline Rgb gold() { return hex(0xf2c14e); }
inline Rgb goldDark() { return hex(0x9a6a1c); }
inline Rgb goldLight() { return hex(0xffeaa8); }
inline Rgb night() { return hex(0x1b1440); }
inline Rgb nightDeep() { return hex(0x0d0a24); }
inline Rgb violet() { return hex(0x4a2f8a); }
inline Rgb teal() { return hex(0x1fa5a8); }
inline Rgb parchment() { return hex(0xf3e2b8); }
inline Rgb parchmentDark() { return hex(0xc9a46a); }
inline Rgb ink() { return hex(0x4a2e18); }
inline Rgb bone() { return hex(0xf4ecd8); }
}  // namespace palette

// Gem kinds as the game codes them: kind 0 with colour 1..5, or kind 1..4.
struct GemId {
    int kind = 0;
    int colour = 1;
};

// The nine gems in file order, with their picture names and code digits.
struct GemInfo {
    GemId id;
    const char* file;  // "gem_blue.tga"
    const char* code;  // "01" for explosion01 / break01
    uint32_t colour;   // main colour
};
const std::vector<GemInfo>& gems();
Rgb gemColour(GemId id);

// A gem centred at (cx, cy) whose body spans about 2 * radius.
void drawGem(cairo_t* cr, GemId id, double cx, double cy, double radius);
// A faceted polygonal gem body (used by drawGem and by shards).
void facetedBody(cairo_t* cr, const std::vector<std::pair<double, double>>& outline, double cx, double cy, Rgb base,
                 const std::vector<Rgb>* facetColours = nullptr);

// A gold coin seen at spin phase `turn` (0..1 = a full turn), radius r.
void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn);

// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha = 1.0);
// A five-pointed star path.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation = 0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// The check box's box (empty): a dark square of `size` at (x, y) with corner
// radius r and a gold rim `rimWidth` wide. The toolkit's check box and the
// tip that shows it both draw it.
void drawCheckBoxFrame(cairo_t* cr, double x, double y, double size, double r, double rimWidth);

// The player's pointer (arrow), tip at (x, y), `size` ~ height.
void drawPointer(cairo_t* cr, double x, double y, double size);
// A gold arrow pointing left, its tip at (x, y), given length and height.
void drawLeftArrow(cairo_t* cr, double x, double y, double length, double height, Rgb body);

// A piece of wheel ring (annulus) between radii r0..r1 and angles a0..a1
// (degrees, counter-clockwise from straight up) with `holes` sockets on the
// middle radius, drawn about centre (cx, cy). Gems are not drawn.
void drawRingArc(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1, int holes, Rgb metal);
// Screen point of angle a (degrees, counter-clockwise from up) at radius r.
std::pair<double, double> polar(double cx, double cy, double r, double a);

// Curved motion arrow along a circle of radius r from a0 to a1 (degrees as above).
void curvedArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, Rgb colour);

// Radial glow (additive-looking light blob).
void glow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha);

// Props shared by tiles, tips and comics; each fits a box of `w` px wide
// centred on (cx, cy).
void drawChest(cairo_t* cr, double cx, double cy, double w, bool open);
void drawMapScroll(cairo_t* cr, double cx, double cy, double w);
void drawBook(cairo_t* cr, double cx, double cy, double w);
void drawKey(cairo_t* cr, double cx, double cy, double w);

// Font files used for the few pictures that carry lettering.
struct Fonts {
    std::string sansBold;
    std::string serifBold;
};
const Fonts& fonts();
void setFonts(const Fonts& f);

// Big lettering: gradient fill from `top` to `bottom`, dark outline, drop shadow,
// centred on (cx, baseline y). Draws onto the canvas.
void drawTitleText(Canvas& c, const std::string& fontFile, double size, const std::string& text, double cx,
                   double baseline, Rgb top, Rgb bottom, Rgb outline, double outlineWidth);

}  // namespace gfx
