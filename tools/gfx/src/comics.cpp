// Comic vignettes (400x300) built from the vignette table, and the treasure
// map that the comic animation shows as "idle" (the vignette "map").
#include "parts.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;
// Many coordinates below are literals that assume this size, such as 388 and 286 for the far edges
// of the map sheet or 30 and 370 for the temple columns. Changing these two constants resizes the
// canvases but leaves those drawings where they are.
constexpr int CW = 400, CH = 300;

// Fills the current path with a gradient from y0 down to y1; with
// keepPath the path stays, for an outline on top.
void fillVertical(cairo_t* cr, double y0, double y1, std::initializer_list<std::pair<double, Rgb>> stops,
                  bool keepPath = false)
{
    // The end points are in the user space current at the call, so inside a prop the gradient
    // moves and scales with it. Cairo pads a gradient with its end colours, so parts of the path
    // above y0 or below y1 are still painted.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    for (auto& s : stops) addStop(p, s.first, s.second);
    cairo_set_source(cr, p);
    // cairo_fill clears the path, so a caller that goes on to outline() the same shape must pass
    // keepPath as true; otherwise nothing is left to stroke.
    if (keepPath) cairo_fill_preserve(cr);
    else cairo_fill(cr);
    // The context holds its own reference to its source, so this only gives up the one taken at
    // creation.
    cairo_pattern_destroy(p);
}

// Fills from a wavy line near y down to the bottom of the canvas, then strokes small white crests
// over it. The two sines add up to at most 5 px either way, which is why the gradient starts at y
// - 5.
void waves(cairo_t* cr, double y, Rgb top, Rgb bottom, double seed)
{
    cairo_move_to(cr, 0, CH);
    for (int x = 0; x <= CW; x += 5)
        cairo_line_to(cr, x, y + 3 * std::sin(x * 0.06 + seed) + 2 * std::sin(x * 0.13 + seed * 2));
    cairo_line_to(cr, CW, CH);
    cairo_close_path(cr);
    fillVertical(cr, y - 5, CH, {{0, top}, {1, bottom}});
    cairo_set_line_width(cr, 1.5);
    for (int k = 0; k < 14; ++k) {
        // Crests wrap round the canvas width and fall in four rows, y + 16, 28, 40 and 52. The
        // seed shifts them by 40 px a step, so seeds ten apart put them in the same places: 100 *
        // 40 and 110 * 40 are both multiples of 400.
        double x = std::fmod(k * 61.0 + seed * 40, CW), yy = y + 16 + (k % 4) * 12;
        cairo_move_to(cr, x, yy);
        cairo_curve_to(cr, x + 5, yy - 3, x + 10, yy - 3, x + 15, yy);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_stroke(cr);
    }
}

// Like waves, a closed shape reaching down to the bottom edge, but with one slow sine of height
// wobble. A wobble of 0 gives a flat floor, as the temple uses.
void ground(cairo_t* cr, double y, Rgb top, Rgb bottom, double wobble)
{
    cairo_move_to(cr, 0, CH);
    for (int x = 0; x <= CW; x += 10) cairo_line_to(cr, x, y + wobble * std::sin(x * 0.02 + 1.3));
    cairo_line_to(cr, CW, CH);
    cairo_close_path(cr);
    fillVertical(cr, y - wobble, CH, {{0, top}, {1, bottom}});
}

// Paints the whole canvas from back to front, so later calls cover earlier ones. The kind comes
// straight from the vignette table and is checked here, at drawing time, not when the table is
// read.
void backdrop(Canvas& c, const std::string& kind, int seed)
{
    cairo_t* cr = c.cr();
    // This full-canvas rectangle stays as the current path until the first fillVertical of the
    // chosen branch fills and clears it. A new branch must start with such a fill, or the
    // rectangle joins its first shape.
    cairo_rectangle(cr, 0, 0, CW, CH);
    // The branches draw from this one sequence in order, so adding or removing a draw changes the
    // random details that follow it in that branch.
    Random rnd(static_cast<uint64_t>(seed));
    if (kind == "sea" || kind == "sea_night") {
        bool night = kind == "sea_night";
        // The sky ends at 200 while wave troughs reach down to 205; the padded last colour fills
        // that gap.
        fillVertical(cr, 0, 200,
                     {{0, night ? hex(0x0d0a2e) : hex(0x4aa8f0)}, {1, night ? hex(0x3a2a6a) : hex(0xc8ecff)}});
        if (night)
            for (int i = 0; i < 60; ++i) {
                cairo_arc(cr, rnd.range(0, CW), rnd.range(0, 170), rnd.range(0.5, 1.3), 0, 2 * kPi);
                cairo_set_source_rgba(cr, 1, 1, 1, rnd.range(0.4, 1));
                cairo_fill(cr);
            }
        else
            for (int i = 0; i < 4; ++i) {
                double x = rnd.range(20, 380), y = rnd.range(20, 100);
                for (int k = 0; k < 4; ++k) {
                    // A cloud is four overlapping discs, 14 px apart with radii 14, 13, 12 and 11.
                    // They are filled one at a time, so the overlaps come out more opaque than the
                    // rims.
                    cairo_arc(cr, x + k * 14, y + (k % 2) * 4, 14 - k, 0, 2 * kPi);
                    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
                    cairo_fill(cr);
                }
            }
        waves(cr, 200, night ? hex(0x1a3a7a) : hex(0x1a7ac8), night ? hex(0x060a24) : hex(0x0a3a7a), seed);
    } else if (kind == "beach") {
        fillVertical(cr, 0, 170, {{0, hex(0x5ab0f0)}, {1, hex(0xd8f4ff)}});
        waves(cr, 170, hex(0x2a9ad8), hex(0x1a6ab0), seed);
        // The sand covers the lower sea. Its edge rises no higher than 235 - 8 = 227, which leaves
        // the lowest row of crests, at 170 + 52 = 222, in view.
        ground(cr, 235, hex(0xf8e0a0), hex(0xd8a860), 8);
    } else if (kind == "jungle") {
        fillVertical(cr, 0, CH, {{0, hex(0x7ac8a0)}, {1, hex(0x1a5a3a)}});
        for (int layer = 0; layer < 3; ++layer)
            for (int i = 0; i < 9; ++i) {
                // The three layers centre near 60, 110 and 160 and are drawn in that order, so
                // lower foliage overlaps higher. The x range runs 20 px past both sides so that
                // the edges are not left bare.
                double x = rnd.range(-20, 420), y = 60 + layer * 50 + rnd.range(-20, 20), r = rnd.range(30, 60);
                cairo_arc(cr, x, y, r, 0, 2 * kPi);
                setColour(cr, mix(hex(0x1a6a3a), hex(0x0a3a1a), layer / 2.0), 0.9);
                cairo_fill(cr);
            }
        ground(cr, 262, hex(0x5a8a2a), hex(0x2a4a14), 5);
    } else if (kind == "cave") {
        fillVertical(cr, 0, CH, {{0, hex(0x1a1428)}, {1, hex(0x3a2a3a)}});
        glow(cr, 200, 170, 180, hex(0xffb060), 0.25);
        for (int i = 0; i < 9; ++i) {  // stalactites
            double x = rnd.range(0, CW), len = rnd.range(30, 80), w = rnd.range(10, 24);
            cairo_move_to(cr, x - w, 0);
            cairo_line_to(cr, x, len);
            cairo_line_to(cr, x + w, 0);
            cairo_close_path(cr);
            setColour(cr, hex(0x2a2030));
            cairo_fill(cr);
        }
        ground(cr, 262, hex(0x5a4a4a), hex(0x2a1e24), 6);
    } else if (kind == "temple") {
        fillVertical(cr, 0, CH, {{0, hex(0x3a2a5a)}, {1, hex(0x6a4a3a)}});
        for (int row = 0; row < 8; ++row)
            for (int col = -1; col < 9; ++col) {
                // Odd rows shift by 25, half the 50 px pitch, to stagger the bricks. Starting at
                // column -1 fills the left edge of those rows: that brick spans -23 to 23. Eight
                // rows reach 270, just below the floor line at 268.
                roundedRect(cr, col * 50 + (row % 2) * 25 + 2, row * 34 + 2, 46, 30, 3);
                setColour(cr, hex(0x8a6a5a), rnd.range(0.25, 0.45));
                cairo_fill(cr);
            }
        for (double x : {30.0, 370.0}) {
            cairo_rectangle(cr, x - 18, 0, 36, CH);
            cairo_pattern_t* p = cairo_pattern_create_linear(x - 18, 0, x + 18, 0);
            addStop(p, 0, hex(0x6a5048));
            addStop(p, 0.4, hex(0xc8a890));
            addStop(p, 1, hex(0x4a3430));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        }
        ground(cr, 268, hex(0x8a7060), hex(0x4a3428), 0);
    } else if (kind == "night") {
        fillVertical(cr, 0, CH, {{0, hex(0x0a0824)}, {1, hex(0x3a2a5a)}});
        for (int i = 0; i < 80; ++i) {
            cairo_arc(cr, rnd.range(0, CW), rnd.range(0, 200), rnd.range(0.5, 1.4), 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 1, rnd.range(0.4, 1));
            cairo_fill(cr);
        }
        ground(cr, 255, hex(0x2a3a2a), hex(0x0a140a), 10);
    } else {
        throw std::runtime_error("unknown comic backdrop " + kind);
    }
}

// ---------------------------------------------------------------------------
// Props. (x, y) is where the prop stands (its feet), or its centre for
// things in the air; the canvas transform scales and mirrors.

void outline(cairo_t* cr, double w = 2)
{
    // Strokes and clears the current path, so callers fill with the preserving call first. The
    // width is in user units and therefore scales with the prop. Colour, width and round joins
    // stay set on the context until a restore, which drawVignette does after a prop.
    setColour(cr, hex(0x1a100a));
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// The origin is on the ground between the boots and y runs negative upwards, to -112 at the top of
// the hat. Parts are painted from back to front: the coat hides the tops of the legs, and the brim
// and crown cover the top of the head.
void explorer(cairo_t* cr)
{
    // Boots, legs, coat, head with a broad hat; about 90 px tall.
    for (double side : {-1.0, 1.0}) {
        roundedRect(cr, side * 9 - 6, -34, 12, 30, 4);
        setColour(cr, hex(0x4a3a2a));
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
        roundedRect(cr, side * 9 - 8, -8, 17, 9, 4);
        setColour(cr, hex(0x2a1a10));
        cairo_fill(cr);
    }
    roundedRect(cr, -20, -72, 40, 44, 10);
    cairo_pattern_t* coat = cairo_pattern_create_linear(-20, 0, 20, 0);
    addStop(coat, 0, hex(0xd89a4a));
    addStop(coat, 1, hex(0x8a5a2a));
    cairo_set_source(cr, coat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(coat);
    outline(cr);
    cairo_rectangle(cr, -20, -42, 40, 5);
    setColour(cr, hex(0x4a2a14));
    cairo_fill(cr);
    roundedRect(cr, 16, -68, 10, 30, 5);  // arm
    setColour(cr, hex(0xb8803a));
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    cairo_arc(cr, 0, -84, 14, 0, 2 * kPi);
    setColour(cr, hex(0xf8c8a0));
    cairo_fill_preserve(cr);
    outline(cr);
    // Cairo joins the second arc to the first with a straight line. Both eyes start at the same
    // height, so that line and the closing one run level over each other, enclose no area and do
    // not show in the fill.
    cairo_arc(cr, 5, -86, 2, 0, 2 * kPi);
    cairo_arc(cr, -3, -86, 2, 0, 2 * kPi);
    setColour(cr, hex(0x1a100a));
    cairo_fill(cr);
    // With y pointing down, angles from 0 to pi sweep the lower half of the circle, which makes a
    // smile. The stroke keeps the dark colour set for the eyes.
    cairo_arc(cr, 1, -80, 5, 0.2, kPi - 0.2);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The scale applies only while the path is built, giving an ellipse of 24 by about 7.7.
    // Restoring before the outline keeps the pen round; stroking under the squashed transform
    // would make the line uneven.
    cairo_save(cr);
    cairo_translate(cr, 0, -96);
    cairo_scale(cr, 1, 0.32);
    cairo_arc(cr, 0, 0, 24, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, hex(0x8a6a3a));
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    roundedRect(cr, -13, -112, 26, 16, 6);
    setColour(cr, hex(0xa07a44));
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    cairo_rectangle(cr, -13, -101, 26, 4);
    setColour(cr, hex(0x6a2a1a));
    cairo_fill(cr);
}

// The origin is the centre of the body, so a table position places the middle of the bird and not
// its feet.
void parrot(cairo_t* cr)
{
    cairo_save(cr);
    cairo_scale(cr, 1, 1.2);
    cairo_arc(cr, 0, 0, 14, 0, 2 * kPi);
    cairo_restore(cr);
    setColour(cr, hex(0xe8302a));
    cairo_fill_preserve(cr);
    outline(cr);
    // The wing path is left open: the fill closes it by itself, but the outline leaves out the
    // edge from its last point back to its first, where it meets the body.
    cairo_move_to(cr, -6, 8);
    cairo_curve_to(cr, -18, 16, -16, 30, -8, 34);
    cairo_curve_to(cr, -4, 26, 0, 18, 4, 12);
    setColour(cr, hex(0x2a7ae8));
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    cairo_move_to(cr, 10, -6);
    cairo_curve_to(cr, 20, -6, 20, 4, 14, 6);
    cairo_close_path(cr);
    setColour(cr, hex(0xffd040));
    cairo_fill_preserve(cr);
    outline(cr, 1.2);
    cairo_arc(cr, 5, -8, 3, 0, 2 * kPi);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, 6, -8, 1.5, 0, 2 * kPi);
    setColour(cr, hex(0x1a100a));
    cairo_fill(cr);
}

// The origin is on the bottom line of the hull, with the deck at -40 and the mast tops at -150.
// Masts are drawn before their sails so that the cloth covers the wood.
void ship(cairo_t* cr)
{
    cairo_move_to(cr, -90, -40);
    cairo_line_to(cr, 90, -40);
    cairo_curve_to(cr, 80, -10, 60, 0, 40, 0);
    cairo_line_to(cr, -50, 0);
    cairo_curve_to(cr, -70, 0, -85, -15, -90, -40);
    cairo_close_path(cr);
    fillVertical(cr, -40, 0, {{0, hex(0xa0602a)}, {1, hex(0x4a2410)}}, true);
    outline(cr);
    for (double x : {-30.0, 30.0}) {
        cairo_rectangle(cr, x - 2, -150, 4, 110);
        setColour(cr, hex(0x5a3a1a));
        cairo_fill(cr);
        cairo_move_to(cr, x - 34, -140);
        cairo_curve_to(cr, x - 24, -110, x - 24, -80, x - 34, -56);
        cairo_line_to(cr, x + 34, -56);
        cairo_curve_to(cr, x + 26, -80, x + 26, -110, x + 34, -140);
        cairo_close_path(cr);
        setColour(cr, hex(0xfff8e8));
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
    }
    cairo_move_to(cr, 30, -150);
    cairo_line_to(cr, 52, -144);
    cairo_line_to(cr, 30, -138);
    setColour(cr, hex(0xd42020));
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, -54 + i * 30, -24, 4, 0, 2 * kPi);
        setColour(cr, hex(0x2a1408));
        cairo_fill(cr);
    }
}

void boat(cairo_t* cr)
{
    cairo_move_to(cr, -50, -22);
    cairo_line_to(cr, 50, -22);
    cairo_curve_to(cr, 44, -4, 30, 0, 20, 0);
    cairo_line_to(cr, -22, 0);
    cairo_curve_to(cr, -34, 0, -46, -6, -50, -22);
    cairo_close_path(cr);
    setColour(cr, hex(0x8a5a2a));
    cairo_fill_preserve(cr);
    outline(cr);
    cairo_move_to(cr, -50, -22);
    cairo_line_to(cr, 50, -22);
    setColour(cr, hex(0xd8a060));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 30, -20);
    cairo_line_to(cr, 64, -40);
    setColour(cr, hex(0x6a4a2a));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void palm(cairo_t* cr)
{
    cairo_move_to(cr, -8, 0);
    cairo_curve_to(cr, -4, -60, 10, -110, 24, -150);
    cairo_line_to(cr, 32, -148);
    cairo_curve_to(cr, 20, -110, 8, -60, 8, 0);
    cairo_close_path(cr);
    fillVertical(cr, -150, 0, {{0, hex(0xb08040)}, {1, hex(0x6a4a20)}});
    for (int i = 0; i < 6; ++i) {
        // Six fronds fan out evenly about straight up, from -1.375 to 1.375 radians. The added 30
        // makes the outer tips droop: for i = 0 the tip lands near (-41, -128), below the crown at
        // -150, while for i = 2 it is near -158, above it.
        double a = -kPi / 2 + (i - 2.5) * 0.55;
        double ex = 28 + std::cos(a) * 70, ey = -150 + std::sin(a) * 40 + 30;
        cairo_move_to(cr, 28, -150);
        cairo_curve_to(cr, 28 + std::cos(a) * 40, -150 + std::sin(a) * 40 - 10, ex, ey - 20, ex, ey);
        cairo_curve_to(cr, ex - 10, ey - 10, 28 + std::cos(a) * 30, -150 + std::sin(a) * 20, 28, -146);
        setColour(cr, i % 2 ? hex(0x2a9a3a) : hex(0x1a7a2a));
        cairo_fill_preserve(cr);
        outline(cr, 1.2);
    }
    for (double x : {22.0, 34.0}) {
        cairo_arc(cr, x, -142, 6, 0, 2 * kPi);
        setColour(cr, hex(0x6a4a1a));
        cairo_fill(cr);
    }
}

// The origin is where flame and handle meet, with the handle reaching 40 px below it, so a table
// position sets the flame and not the foot. The glow comes before the flame to lie behind it.
void torch(cairo_t* cr)
{
    roundedRect(cr, -4, 0, 8, 40, 3);
    setColour(cr, hex(0x6a4a2a));
    cairo_fill_preserve(cr);
    outline(cr, 1.5);
    glow(cr, 0, -10, 46, hex(0xffa030), 0.55);
    cairo_move_to(cr, 0, -30);
    cairo_curve_to(cr, 14, -14, 10, 0, 0, 2);
    cairo_curve_to(cr, -10, 0, -14, -14, 0, -30);
    fillVertical(cr, -30, 2, {{0, hex(0xfff4a0)}, {1, hex(0xff6a10)}});
}

void door(cairo_t* cr)
{
    cairo_move_to(cr, -60, 0);
    cairo_line_to(cr, -60, -120);
    // The arc starts at (-60, -120), exactly where the left side ends, and passes over the top at
    // -180 to the right side. The middle line and the gradient both use that -180.
    cairo_arc(cr, 0, -120, 60, kPi, 2 * kPi);
    cairo_line_to(cr, 60, 0);
    cairo_close_path(cr);
    fillVertical(cr, -180, 0, {{0, hex(0x6a5a6a)}, {1, hex(0x3a2e3a)}}, true);
    outline(cr, 3);
    cairo_move_to(cr, 0, -180);
    cairo_line_to(cr, 0, 0);
    outline(cr, 2);
    drawRingArc(cr, 0, -100, 22, 38, 0, 360, 8, hex(0x8a4a1e));
    for (int i = 0; i < 8; ++i) {
        // Radius 30 is halfway between the ring's 22 and 38. The second gem value cycles through 1
        // to 5, so the eight gems get 1, 2, 3, 4, 5, 1, 2, 3.
        auto p = polar(0, -100, 30, i * 45);
        drawGem(cr, {0, 1 + i % 5}, p.first, p.second, 6);
    }
}

void idol(cairo_t* cr)
{
    roundedRect(cr, -34, -40, 68, 40, 4);
    setColour(cr, hex(0x7a6a5a));
    cairo_fill_preserve(cr);
    outline(cr);
    cairo_move_to(cr, -26, -40);
    cairo_line_to(cr, -30, -120);
    cairo_curve_to(cr, -20, -150, 20, -150, 30, -120);
    cairo_line_to(cr, 26, -40);
    cairo_close_path(cr);
    fillVertical(cr, -150, -40, {{0, hex(0xe8c060)}, {1, hex(0x9a6a20)}}, true);
    outline(cr);
    glow(cr, -10, -105, 14, hex(0x50ff90), 0.8);
    glow(cr, 12, -105, 14, hex(0x50ff90), 0.8);
    drawGem(cr, {0, 2}, -10, -105, 6);
    drawGem(cr, {0, 2}, 12, -105, 6);
    cairo_rectangle(cr, -12, -80, 24, 6);
    setColour(cr, hex(0x5a3a10));
    cairo_fill(cr);
}

// Drawn about its centre. The gem radii 73 and 48 are the midpoints of the two rings, 60 to 86 and
// 36 to 60, and the gem counts 16 and 10 match the counts passed to drawRingArc; change them
// together.
void wheel(cairo_t* cr)
{
    glow(cr, 0, 0, 110, hex(0xb080ff), 0.5);
    drawRingArc(cr, 0, 0, 60, 86, 0, 360, 16, hex(0x8a4a1e));
    drawRingArc(cr, 0, 0, 36, 60, 0, 360, 10, hex(0x1d6f7a));
    for (int i = 0; i < 16; ++i) {
        auto p = polar(0, 0, 73, i * 22.5);
        drawGem(cr, {0, 1 + i % 5}, p.first, p.second, 7.5);
    }
    // The inner cycle is shifted by two, so it starts at 3 where the outer one starts at 1.
    for (int i = 0; i < 10; ++i) {
        auto p = polar(0, 0, 48, i * 36);
        drawGem(cr, {0, 1 + (i + 2) % 5}, p.first, p.second, 6.5);
    }
    drawGem(cr, {1, 0}, 0, 0, 16);
}

void gemPile(cairo_t* cr)
{
    // The fixed seed gives the same pile in whichever vignette it appears, whatever that
    // vignette's own seed.
    Random rnd(77);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6 - row; ++i) {
            // Rows hold 6, 5, 4 and 3 gems, each centred on x = 0 before the jitter: row 0 runs
            // from -40 to 40 and row 3 from -16 to 16.
            double x = (i - (5 - row) / 2.0) * 16 + rnd.range(-3, 3), y = -8 - row * 12;
            drawGem(cr, {0, 1 + rnd.below(5)}, x, y, 9);
        }
    sparkle(cr, 20, -50, 8, hex(0xffffff));
}

void campfire(cairo_t* cr)
{
    glow(cr, 0, -20, 70, hex(0xff9030), 0.6);
    for (double a : {-0.4, 0.4}) {
        cairo_save(cr);
        cairo_rotate(cr, a);
        roundedRect(cr, -26, -6, 52, 10, 4);
        setColour(cr, hex(0x5a3a1a));
        cairo_fill_preserve(cr);
        outline(cr, 1.5);
        cairo_restore(cr);
    }
    for (int k = 0; k < 3; ++k) {
        // Three flames share their base at the origin and shrink to 0.72 and 0.44 of full size.
        // The largest goes first so that the paler inner ones stay visible.
        double s = 1 - k * 0.28;
        cairo_move_to(cr, 0, -50 * s);
        cairo_curve_to(cr, 22 * s, -24 * s, 18 * s, 0, 0, 0);
        cairo_curve_to(cr, -18 * s, 0, -22 * s, -24 * s, 0, -50 * s);
        setColour(cr, k == 0 ? hex(0xff5a10) : k == 1 ? hex(0xffa020) : hex(0xfff0a0));
        cairo_fill(cr);
    }
}

void rock(cairo_t* cr)
{
    cairo_move_to(cr, -50, 0);
    cairo_curve_to(cr, -56, -30, -30, -56, 0, -54);
    cairo_curve_to(cr, 34, -56, 56, -30, 50, 0);
    cairo_close_path(cr);
    fillVertical(cr, -56, 0, {{0, hex(0x9a9098)}, {1, hex(0x4a4048)}}, true);
    outline(cr);
}

void bat(cairo_t* cr)
{
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, side * 10, -14, side * 24, -14, side * 30, -6);
        cairo_curve_to(cr, side * 24, -2, side * 22, 4, side * 20, 8);
        cairo_curve_to(cr, side * 14, 2, side * 8, 4, 0, 6);
        cairo_close_path(cr);
        setColour(cr, hex(0x2a1a3a));
        cairo_fill(cr);
    }
    // The body has no colour call of its own; it uses the one left by the wing loop.
    cairo_arc(cr, 0, 2, 7, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, -2.5, 1, 1.4, 0, 2 * kPi);
    cairo_arc(cr, 2.5, 1, 1.4, 0, 2 * kPi);
    setColour(cr, hex(0xffe040));
    cairo_fill(cr);
}

void sun(cairo_t* cr)
{
    glow(cr, 0, 0, 70, hex(0xfff0a0), 0.7);
    cairo_arc(cr, 0, 0, 26, 0, 2 * kPi);
    setColour(cr, hex(0xffe060));
    cairo_fill(cr);
}

void moon(cairo_t* cr)
{
    glow(cr, 0, 0, 60, hex(0xc8c0ff), 0.5);
    cairo_arc(cr, 0, 0, 22, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 10, -6, 18, 2 * kPi, 0);
    setColour(cr, hex(0xfff8e0));
    cairo_fill(cr);
}

// Maps the prop names used in the vignette table to drawing functions. The table is built on the
// first call and lives until the program ends, so references and iterators into it stay valid. A
// new prop needs an entry here and a function that draws around its own origin.
const std::map<std::string, std::function<void(cairo_t*)>>& propTable()
{
    static const std::map<std::string, std::function<void(cairo_t*)>> table = {
        {"explorer", explorer},
        {"parrot", parrot},
        {"ship", ship},
        {"boat", boat},
        {"palm", palm},
        {"chest", [](cairo_t* cr) { drawChest(cr, 0, -30, 80, false); }},
        {"chest_open", [](cairo_t* cr) { drawChest(cr, 0, -30, 80, true); }},
        {"key",
         [](cairo_t* cr) {
             glow(cr, 0, 0, 40, hex(0xffe080), 0.6);
             drawKey(cr, 0, 0, 60);
         }},
        {"scroll",
         [](cairo_t* cr) {
             glow(cr, 0, 0, 50, hex(0xfff0c0), 0.5);
             drawMapScroll(cr, 0, 0, 70);
         }},
        {"torch", torch},
        {"door", door},
        {"idol", idol},
        {"wheel", wheel},
        {"gems", gemPile},
        {"campfire", campfire},
        {"sun", sun},
        {"moon", moon},
        {"rock", rock},
        {"bat", bat},
    };
    return table;
}

void comicFrame(cairo_t* cr)
{
    // Ink border of a comic panel.
    cairo_rectangle(cr, 2, 2, CW - 4, CH - 4);
    // The 4 px border is centred 2 px in, so it covers the outermost 4 px. The pale line covers
    // about 5.25 to 6.75, leaving a thin strip of picture between the two.
    setColour(cr, hex(0x120a08));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_rectangle(cr, 6, 6, CW - 12, CH - 12);
    setColour(cr, hex(0xfff4d8), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// Props are painted in table order, so a later one covers an earlier one together with its shadow.
// The frame comes last and hides whatever crosses the edge.
void drawVignette(Canvas& c, const Vignette& v, int seed)
{
    backdrop(c, v.backdrop, seed);
    for (auto& p : v.props) {
        auto it = propTable().find(p.kind);
        if (it == propTable().end()) throw std::runtime_error("vignette " + v.name + ": unknown prop " + p.kind);
        auto draw = [&](cairo_t* ctx) {
            cairo_save(ctx);
            // Translating before scaling keeps the position in canvas pixels, and mirroring flips
            // the prop about its own origin. At x = 100 with scale 2 and mirrored, a point 10 to
            // the right of the origin lands at 80.
            cairo_translate(ctx, p.x, p.y);
            cairo_scale(ctx, p.mirrored ? -p.scale : p.scale, p.scale);
            it->second(ctx);
            cairo_restore(ctx);
        };
        // The prop gets a layer of its own so that the shadow can be taken from the finished
        // shape, while the picture below stays untouched.
        Canvas layer(CW, CH);
        draw(layer.cr());
        softShadow(c, 3, 4, 5, 0.45, [&](cairo_t* ctx) {
            cairo_set_source_rgb(ctx, 0, 0, 0);
            // A mask uses only the layer's alpha, so the shadow is black whatever colours the prop
            // has, and translucent parts such as glows cast a fainter one. The layer has the same
            // size as the scratch canvas, so both line up at 0, 0.
            cairo_mask_surface(ctx, layer.surface(), 0, 0);
        });
        // This has to follow the shadow, which would otherwise darken the prop itself.
        c.paint(layer, 0, 0);
    }
    comicFrame(c.cr());
}

// Expects a 400x300 canvas, since the coordinates are fixed. Later steps are drawn over earlier
// ones, so the islands hide the sea marks beneath them and the route runs over the islands.
void drawTreasureMap(Canvas& c)
{
    cairo_t* cr = c.cr();
    setColour(cr, hex(0x2a1a10));
    cairo_paint(cr);
    // Parchment with torn edges.
    Random edge(91);
    auto sheet = [&](cairo_t* ctx) {
        // Reseeding on each call gives the shadow and the paper the same torn outline. A generator
        // shared between the two calls would give them different edges.
        Random e(92);
        cairo_move_to(ctx, 12, 14);
        // Steps of 19 stop short of the corner: the top edge ends at x = 373, and the first point
        // of the right side, near 388, completes it. The other sides join in the same way.
        for (int x = 12; x <= 388; x += 19) cairo_line_to(ctx, x, 14 + e.range(-4, 4));
        for (int y = 14; y <= 286; y += 19) cairo_line_to(ctx, 388 + e.range(-4, 4), y);
        for (int x = 388; x >= 12; x -= 19) cairo_line_to(ctx, x, 286 + e.range(-4, 4));
        for (int y = 286; y >= 14; y -= 19) cairo_line_to(ctx, 12 + e.range(-4, 4), y);
        cairo_close_path(ctx);
    };
    softShadow(c, 3, 5, 8, 0.8, [&](cairo_t* ctx) {
        sheet(ctx);
        cairo_fill(ctx);
    });
    sheet(cr);
    // Offsets run from radius 40 to 260, so the 0.75 stop lies at 205. The sheet's corners are
    // about 232 from the centre, which browns them without quite reaching the last colour.
    cairo_pattern_t* paper = cairo_pattern_create_radial(200, 150, 40, 200, 150, 260);
    addStop(paper, 0, hex(0xf8ecc8));
    addStop(paper, 0.75, hex(0xe0c48a));
    addStop(paper, 1, hex(0x9a7040));
    cairo_set_source(cr, paper);
    cairo_fill(cr);
    cairo_pattern_destroy(paper);
    // Sea hatching and two islands.
    cairo_set_line_width(cr, 1);
    for (int k = 0; k < 26; ++k) {
        double x = edge.range(30, 370), y = edge.range(30, 270);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + 4, y - 3, x + 8, y - 3, x + 12, y);
        setColour(cr, hex(0x4a7a9a), 0.6);
        cairo_stroke(cr);
    }
    auto island = [&](double cx, double cy, double rx, double ry, uint64_t seed) {
        Random r(seed);
        cairo_new_path(cr);
        for (int i = 0; i < 18; ++i) {
            // Eighteen points go round an ellipse, each pushed in or out by a factor of 0.8 to
            // 1.15. With rx = 70 the first point lies between 56 and 80.5 to the right of the
            // centre. The seed fixes the coastline.
            double a = 2 * kPi * i / 18, k = r.range(0.8, 1.15);
            double x = cx + std::cos(a) * rx * k, y = cy + std::sin(a) * ry * k;
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        setColour(cr, hex(0xc8a060));
        cairo_fill_preserve(cr);
        setColour(cr, palette::ink());
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    };
    island(120, 110, 70, 50, 93);
    island(280, 190, 80, 55, 94);
    // Mountains, palms as little marks.
    for (auto m : {std::pair<double, double>{100, 100}, {125, 92}, {300, 176}}) {
        cairo_move_to(cr, m.first - 12, m.second + 10);
        cairo_line_to(cr, m.first, m.second - 10);
        cairo_line_to(cr, m.first + 12, m.second + 10);
        setColour(cr, palette::ink());
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    // The dotted route to the cross.
    double dash[] = {6, 5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, 70, 130);
    cairo_curve_to(cr, 140, 170, 190, 90, 240, 150);
    cairo_curve_to(cr, 270, 190, 300, 210, 320, 200);
    setColour(cr, hex(0x8a2a1a));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The dash pattern stays on the context until it is cleared; without this the strokes of the
    // cross would be broken up too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 310, 190);
    cairo_line_to(cr, 332, 212);
    cairo_move_to(cr, 332, 190);
    cairo_line_to(cr, 310, 212);
    setColour(cr, hex(0xd42020));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // Compass rose.
    double cx = 335, cy = 70;
    for (int i = 0; i < 8; ++i) {
        double len = i % 2 ? 14 : 26;
        // A compass point is a kite from the centre through two shoulders 5 px out, 45 degrees
        // either side of the tip. Even points are long and ink-coloured, odd ones short and gold.
        auto tip = polar(cx, cy, len, i * 45), l = polar(cx, cy, 5, i * 45 - 45), r = polar(cx, cy, 5, i * 45 + 45);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, l.first, l.second);
        cairo_line_to(cr, tip.first, tip.second);
        cairo_line_to(cr, r.first, r.second);
        cairo_close_path(cr);
        setColour(cr, i % 2 ? palette::goldDark() : palette::ink());
        cairo_fill(cr);
    }
    drawChest(cr, 356, 250, 40, false);
}

// The name becomes part of a picture's file name and also names its frame and still, so only
// lower-case letters, digits and underscores pass. The casts matter because the ctype functions
// are undefined for negative char values.
bool validName(const std::string& n)
{
    if (n.empty()) return false;
    for (char ch : n)
        if (!(std::islower(static_cast<unsigned char>(ch)) || std::isdigit(static_cast<unsigned char>(ch)) ||
              ch == '_'))
            return false;
    // This refuses the three letters anywhere in the name, so "old_map" fails, and so does
    // "maple".
    return n.find("map") == std::string::npos;
}

}  // namespace

// Reads one vignette per line: a name, a backdrop, then props written as kind@x,y with an optional
// *scale and a final ~ for mirrored. Backdrop and prop names are not checked here; an unknown one
// throws later, while drawing.
std::vector<Vignette> readVignettes(const std::string& path)
{
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read vignette table " + path);
    std::vector<Vignette> list;
    std::set<std::string> names;
    std::string line;
    int lineNo = 0;
    while (std::getline(f, line)) {
        ++lineNo;
        std::istringstream in(line);
        Vignette v;
        // Blank lines and lines whose first word starts with # are skipped after being counted, so
        // the numbers in error messages match the file. A # further along a line is no comment; it
        // is read as part of the table.
        if (!(in >> v.name) || v.name[0] == '#') continue;
        std::string where = path + ":" + std::to_string(lineNo) + ": ";
        if (!validName(v.name)) throw std::runtime_error(where + "bad vignette name " + v.name);
        if (!names.insert(v.name).second) throw std::runtime_error(where + "vignette " + v.name + " twice");
        if (!(in >> v.backdrop)) throw std::runtime_error(where + "no backdrop");
        std::string token;
        while (in >> token) {
            Vignette::Prop p;
            size_t at = token.find('@');
            if (at == std::string::npos) throw std::runtime_error(where + "prop without position: " + token);
            p.kind = token.substr(0, at);
            std::string rest = token.substr(at + 1);
            // Suffixes come off from the end backwards, so this order matters. "bat@120,80*0.5~"
            // first loses the ~ and sets mirrored, then yields scale 0.5, and leaves "120,80" for
            // the position.
            if (!rest.empty() && rest.back() == '~') {
                p.mirrored = true;
                rest.pop_back();
            }
            size_t star = rest.find('*');
            if (star != std::string::npos) {
                p.scale = std::stod(rest.substr(star + 1));
                rest = rest.substr(0, star);
            }
            size_t comma = rest.find(',');
            if (comma == std::string::npos) throw std::runtime_error(where + "bad position: " + token);
            p.x = std::stod(rest.substr(0, comma));
            p.y = std::stod(rest.substr(comma + 1));
            v.props.push_back(p);
        }
        list.push_back(v);
    }
    // A table holding nothing but comments and blank lines counts as an error, not as an empty
    // list.
    if (list.empty()) throw std::runtime_error("no vignettes in " + path);
    return list;
}

// Saves the treasure map and one picture per vignette, and registers each as a frame. The map's
// frame is shown by the still "idle"; a vignette's still has the same name as its frame.
void makeComics(Output& out, AnimFiles& anims, const std::vector<Vignette>& vignettes)
{
    Anim a(out, "comics");
    {
        Canvas c(CW, CH);
        drawTreasureMap(c);
        out.save(c, "comic_treasure.png");
        a.frame("treasure", "comic_treasure.png");
        a.still("idle", "treasure");
    }
    // Seeds follow table order: the first vignette gets 100, the third 102. Inserting or moving a
    // line therefore changes the random backdrop details of the vignettes after it, while adding
    // one at the end leaves the others as they were.
    int seed = 100;
    for (auto& v : vignettes) {
        Canvas c(CW, CH);
        drawVignette(c, v, seed++);
        std::string file = "comic_" + v.name + ".png";
        out.save(c, file);
        a.frame(v.name, file);
        a.still(v.name, v.name);
    }
    // Reached only when every vignette has been drawn. If one throws, anims gets no comics entry,
    // though the earlier pictures have already been passed to out.
    anims["comics.anim.xml"].push_back(a);
}

}  // namespace gfx
