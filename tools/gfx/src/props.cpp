// Small props shared by tiles, tips and comics.
#include "art.h"

#include <cmath>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Strokes the current path and uses it up, since cairo_stroke clears it. Callers therefore fill
// with cairo_fill_preserve first; a plain fill would leave nothing to outline. The line width,
// round joins and colour stay set on the context afterwards.
void outlineStroke(cairo_t* cr, double w, Rgb c = hex(0x2a1a10))
{
    setColour(cr, c);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Makes a top-to-bottom gradient the current source, in the coordinates in force at the call.
// Above y0 and below y1 the end colours carry on. The context holds its own reference to the
// pattern, so dropping ours here does not end it.
void vertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
}  // namespace

// Scales the whole chest from w. With w = 100 the height is 70, y is cy - 23, the seam between lid
// and body (bodyTop) is cy + 1.5 and the bottom is cy + 47. Lid and contents come first, then the
// body, then the gold fittings, each covering part of what lies below.
void drawChest(cairo_t* cr, double cx, double cy, double w, bool open)
{
    double h = w * 0.7, line = std::max(1.0, w / 22);
    double x = cx - w / 2, y = cy - h / 2 + w * 0.12;
    double bodyTop = y + h * 0.35;
    cairo_save(cr);
    if (open) {
        // Lid thrown back, gold and a glow inside.
        roundedRect(cr, x + w * 0.04, y - h * 0.28, w * 0.92, h * 0.5, w * 0.12);
        vertical(cr, y - h * 0.28, y + h * 0.2, hex(0xa0602a), hex(0x5a2e12));
        cairo_fill_preserve(cr);
        outlineStroke(cr, line);
        glow(cr, cx, bodyTop, w * 0.55, hex(0xffe680), 0.9);
        // Seven overlapping coins centred on the seam, from 0.18 w to 0.84 w. The sine gives them
        // a fixed unevenness. The body is painted later from bodyTop down and hides their lower
        // halves, so they seem to lie inside.
        for (int i = 0; i < 7; ++i) {
            double gx = x + w * (0.18 + 0.11 * i), gy = bodyTop + std::sin(i * 1.7) * w * 0.03;
            cairo_arc(cr, gx, gy, w * 0.07, 0, 2 * kPi);
            setColour(cr, i % 3 == 1 ? hex(0xfff0a0) : palette::gold());
            cairo_fill_preserve(cr);
            outlineStroke(cr, line * 0.5, palette::goldDark());
        }
        drawGem(cr, {0, 5}, cx - w * 0.15, bodyTop - w * 0.06, w * 0.09);
        drawGem(cr, {0, 1}, cx + w * 0.18, bodyTop - w * 0.05, w * 0.08);
    } else {
        cairo_move_to(cr, x, bodyTop);
        // The control points sit at y - 0.05 h, but the curve itself peaks at y + 0.05 h, because
        // a Bezier curve covers just three quarters of the way to them.
        cairo_curve_to(cr, x, y - h * 0.05, x + w, y - h * 0.05, x + w, bodyTop);
        cairo_close_path(cr);
        vertical(cr, y, bodyTop, hex(0xb87038), hex(0x6a3414));
        cairo_fill_preserve(cr);
        outlineStroke(cr, line);
    }
    cairo_rectangle(cr, x, bodyTop, w, y + h - bodyTop);
    vertical(cr, bodyTop, y + h, hex(0x9a5a28), hex(0x4a2410));
    cairo_fill_preserve(cr);
    outlineStroke(cr, line);
    // Gold bands and lock.
    for (double bx : {x + w * 0.14, x + w * 0.78}) {
        // On an open chest the bands start at the seam, as the lid is no longer above the body; on
        // a closed one they run up over the lid as well.
        cairo_rectangle(cr, bx, open ? bodyTop : y + h * 0.02, w * 0.08, y + h - (open ? bodyTop : y + h * 0.02));
        // The gradient spans the full chest height in both states, so an open chest's bands begin
        // about a third of the way into it.
        vertical(cr, y, y + h, palette::goldLight(), palette::goldDark());
        cairo_fill_preserve(cr);
        outlineStroke(cr, line * 0.6, hex(0x5a3a08));
    }
    // The lock goes on last because it straddles the seam, from 0.04 w above it to 0.16 w below.
    roundedRect(cr, cx - w * 0.09, bodyTop - w * 0.04, w * 0.18, w * 0.2, w * 0.03);
    vertical(cr, bodyTop, bodyTop + w * 0.2, palette::goldLight(), palette::goldDark());
    cairo_fill_preserve(cr);
    outlineStroke(cr, line * 0.6, hex(0x5a3a08));
    cairo_arc(cr, cx, bodyTop + w * 0.05, w * 0.025, 0, 2 * kPi);
    setColour(cr, hex(0x2a1a08));
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawMapScroll(cairo_t* cr, double cx, double cy, double w)
{
    double h = w * 0.78, line = std::max(1.0, w / 24);
    double x = cx - w / 2, y = cy - h / 2;
    cairo_save(cr);
    // Sheet with a wavy lower edge.
    cairo_move_to(cr, x + w * 0.1, y + h * 0.08);
    cairo_line_to(cr, x + w * 0.9, y + h * 0.08);
    cairo_line_to(cr, x + w * 0.9, y + h * 0.86);
    // One control point lies below the sheet's edge and the other above it, which bends the line
    // into an S.
    cairo_curve_to(cr, x + w * 0.7, y + h * 0.95, x + w * 0.4, y + h * 0.78, x + w * 0.1, y + h * 0.9);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, w * 0.1, cx, cy, w * 0.6);
    addStop(p, 0, hex(0xfbefcc));
    addStop(p, 1, hex(0xd9b878));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    outlineStroke(cr, line, hex(0x6a4a20));
    // Rolled top.
    roundedRect(cr, x, y, w, h * 0.16, h * 0.08);
    vertical(cr, y, y + h * 0.16, hex(0xf0dca8), hex(0xb08a4a));
    cairo_fill_preserve(cr);
    outlineStroke(cr, line, hex(0x6a4a20));
    // Dotted path to a red cross.
    cairo_set_line_width(cr, line);
    // Dash and gap follow the line width: w = 96 gives a line of 4, dashes of 6.4 and gaps of 5.6.
    double dash[] = {line * 1.6, line * 1.4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, x + w * 0.2, y + h * 0.72);
    cairo_curve_to(cr, x + w * 0.35, y + h * 0.3, x + w * 0.5, y + h * 0.8, x + w * 0.66, y + h * 0.42);
    setColour(cr, hex(0x7a4a20));
    cairo_stroke(cr);
    // Back to a solid line before the cross, which would otherwise be broken into dashes too.
    cairo_set_dash(cr, nullptr, 0, 0);
    // The path ends at (0.66 w, 0.42 h), inside the cross's arms, so the two marks meet.
    double xx = x + w * 0.7, xy = y + h * 0.4, s = w * 0.09;
    cairo_move_to(cr, xx - s, xy - s);
    cairo_line_to(cr, xx + s, xy + s);
    cairo_move_to(cr, xx + s, xy - s);
    cairo_line_to(cr, xx - s, xy + s);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, line * 2);
    setColour(cr, hex(0xd42020));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawBook(cairo_t* cr, double cx, double cy, double w)
{
    double h = w * 0.62, line = std::max(1.0, w / 24);
    cairo_save(cr);
    // Both pages come from the same code, with side mirroring the x offsets about the spine at cx.
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, cx, cy - h * 0.36);
        cairo_curve_to(cr, cx + side * w * 0.2, cy - h * 0.5, cx + side * w * 0.4, cy - h * 0.46, cx + side * w * 0.48,
                       cy - h * 0.4);
        cairo_line_to(cr, cx + side * w * 0.48, cy + h * 0.42);
        cairo_curve_to(cr, cx + side * w * 0.4, cy + h * 0.36, cx + side * w * 0.2, cy + h * 0.4, cx, cy + h * 0.5);
        cairo_close_path(cr);
        vertical(cr, cy - h / 2, cy + h / 2, hex(0xfff8e0), hex(0xe0c890));
        cairo_fill_preserve(cr);
        outlineStroke(cr, line, hex(0x5a3a1a));
        // Panels of a little picture story on each page.
        for (int k = 0; k < 3; ++k) {
            // A rectangle needs its left edge, so the left page also steps back by the panel
            // width. With cx = 100 and w = 100 the panels span 58 to 92 on the left and 108 to 142
            // on the right.
            double px = cx + side * w * (0.08 + 0.0) + (side < 0 ? -w * 0.34 : 0);
            double py = cy - h * 0.28 + k * h * 0.24;
            cairo_rectangle(cr, px, py, w * 0.34, h * 0.17);
            setColour(cr, k == 1 ? hex(0x5aa0d8) : hex(0xd88a4a), 0.75);
            cairo_fill(cr);
        }
    }
    // Cover edge.
    cairo_move_to(cr, cx - w * 0.5, cy + h * 0.46);
    cairo_curve_to(cr, cx - w * 0.2, cy + h * 0.44, cx - w * 0.05, cy + h * 0.5, cx, cy + h * 0.56);
    cairo_curve_to(cr, cx + w * 0.05, cy + h * 0.5, cx + w * 0.2, cy + h * 0.44, cx + w * 0.5, cy + h * 0.46);
    setColour(cr, hex(0x8a2a2a));
    cairo_set_line_width(cr, line * 2.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws the key lying along the x axis around the origin, then lets the transform place it and
// tilt it by 0.6 radians, teeth end up. The gradient is set under the same transform and tilts
// with it.
void drawKey(cairo_t* cr, double cx, double cy, double w)
{
    double line = std::max(1.0, w / 20);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.6);
    cairo_arc(cr, -w * 0.3, 0, w * 0.18, 0, 2 * kPi);
    // Starts the inner circle afresh; without this a line would join it to the outer one and be
    // stroked.
    cairo_new_sub_path(cr);
    // Runs against the outer circle, so under the winding rule the two cancel and leave a hole in
    // the bow.
    cairo_arc_negative(cr, -w * 0.3, 0, w * 0.08, 2 * kPi, 0);
    cairo_rectangle(cr, -w * 0.14, -w * 0.05, w * 0.58, w * 0.1);
    cairo_rectangle(cr, w * 0.28, w * 0.04, w * 0.07, w * 0.12);
    cairo_rectangle(cr, w * 0.38, w * 0.04, w * 0.06, w * 0.16);
    // The shaft overlaps the bow and the teeth overlap the shaft, all wound the same way. The
    // winding rule keeps those overlaps filled, while even-odd would punch them out.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    vertical(cr, -w * 0.2, w * 0.2, palette::goldLight(), palette::goldDark());
    cairo_fill_preserve(cr);
    outlineStroke(cr, line, hex(0x5a3a08));
    cairo_restore(cr);
}

}  // namespace gfx
