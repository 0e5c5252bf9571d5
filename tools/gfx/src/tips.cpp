// Tip and tutorial illustrations, 160x120 framed pictures with clear columns
// on both sides (180x120), all in the animation "tips": the dialog's icons and
// the tutorial's picture. "idle" is a plain sparkle gem.
#include "parts.h"

#include <cmath>
#include <functional>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;
// The size of the picture alone; makeTips adds the clear columns, 160 + 2 * 10 = 180.
constexpr int TW = 160, TH = 120;
// The tip dialog puts its icon as far from the window's outer edge as our
// window border is wide; the clear columns keep the picture off the border
// by as much as the dialog keeps it below the header.
constexpr int kClearSide = 10;

void tipBackground(Canvas& c)
{
    cairo_t* cr = c.cr();
    // The path is inset by 1 because the 2 wide outline reaches 1 to each side of it, so the frame
    // ends exactly at the picture's edge.
    roundedRect(cr, 1, 1, TW - 2, TH - 2, 12);
    cairo_pattern_t* p = cairo_pattern_create_radial(TW / 2.0, TH / 2.0, 10, TW / 2.0, TH / 2.0, 110);
    addStop(p, 0, hex(0x3a2a7a));
    addStop(p, 1, hex(0x120c30));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, palette::goldDark());
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// A ring arc across the picture with gems in its holes; the ring's centre is
// far below, so the arc is a gentle curve. `shift` turns the ring by a
// fraction of a hole (for motion frames).
struct Arc {
    // The middle of the ring is at radius (222 + 258) / 2 = 240, so the gems at the top of the
    // curve lie near y = 330 - 240 = 90. Changing cy moves the whole arc up or down.
    double cx = 80, cy = 330, r0 = 222, r1 = 258;
    double a0 = -24, a1 = 24;
    int holes = 6;
    std::pair<double, double> hole(int i, double shift = 0) const
    {
        double step = (a1 - a0) / holes;
        // Holes count down from a1, and the half puts the point in the middle of its hole. With
        // the defaults a step is 48 / 6 = 8 degrees: hole 0 is at 20, hole 2 at 4 and hole 5 at
        // -20. A positive shift lowers the angle, a negative one raises it.
        return polar(cx, cy, (r0 + r1) / 2, a1 - (i + 0.5 + shift) * step);
    }
};

// Draws the ring first and the gems over it, in the order of Arc::hole. A short list leaves the
// remaining holes empty, and gems beyond the last hole are ignored.
void drawArc(cairo_t* cr, const Arc& a, const std::vector<GemId>& gemsInHoles, Rgb metal = hex(0x8a4a1e))
{
    // Widening the arc by a step at both ends goes with the two extra holes, so the spacing stays
    // as hole() computes it: 48 degrees over 6 holes and 64 over 8 both give 8.
    double step = (a.a1 - a.a0) / a.holes;
    // One hole wider on each side, so that the ring runs off the picture.
    drawRingArc(cr, a.cx, a.cy, a.r0, a.r1, a.a0 - step, a.a1 + step, a.holes + 2, metal);
    for (size_t i = 0; i < gemsInHoles.size() && static_cast<int>(i) < a.holes; ++i) {
        // A negative kind marks a hole to leave empty; makeTips has `none` for this.
        if (gemsInHoles[i].kind < 0) continue;
        auto h = a.hole(static_cast<int>(i));
        drawGem(cr, gemsInHoles[i], h.first, h.second, 10.5);
    }
}

// Two rings, of radius 6 and 11, the outer one fainter. The context must have no current point on
// entry, as cairo_arc would join it to the first circle with a line.
void pressRipple(cairo_t* cr, double x, double y)
{
    for (int i = 0; i < 2; ++i) {
        cairo_arc(cr, x, y, 6 + i * 5, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, 0.8, 0.7 - i * 0.3);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

// x and y are the top left corner of a body 34 by 50.
void mouse(cairo_t* cr, double x, double y, bool rightLit)
{
    roundedRect(cr, x, y, 34, 50, 16);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 34, 0);
    addStop(p, 0, hex(0xf0ecff));
    addStop(p, 1, hex(0xa8a0c8));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, hex(0x1a1430));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 17, y + 2);
    cairo_line_to(cr, x + 17, y + 20);
    cairo_move_to(cr, x + 2, y + 20);
    cairo_line_to(cr, x + 32, y + 20);
    cairo_stroke(cr);
    // Painted after the outline and the button lines, so the lit button covers the parts of them
    // it touches. The curve roughly follows the body's rounded corner.
    if (rightLit) {
        cairo_move_to(cr, x + 18, y + 1);
        cairo_line_to(cr, x + 18, y + 19);
        cairo_line_to(cr, x + 33, y + 19);
        cairo_curve_to(cr, x + 33, y + 8, x + 28, y + 1, x + 18, y + 1);
        cairo_close_path(cr);
        setColour(cr, hex(0xffb020));
        cairo_fill(cr);
        glow(cr, x + 26, y + 10, 16, hex(0xffd060), 0.6);
    }
}

// s scales the whole sign around (cx, cy): at 20 the triangle reaches 20 up, 16 down and 22 to
// each side. Only the outline's width is fixed.
void warningSign(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx, cy - s);
    cairo_line_to(cr, cx + s * 1.1, cy + s * 0.8);
    cairo_line_to(cr, cx - s * 1.1, cy + s * 0.8);
    cairo_close_path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, hex(0xffd020));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0x3a1a04));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    // The bar and the dot have no colour of their own: they are filled with the dark one set for
    // the outline.
    roundedRect(cr, cx - s * 0.11, cy - s * 0.5, s * 0.22, s * 0.78, s * 0.1);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + s * 0.52, s * 0.13, 0, 2 * kPi);
    cairo_fill(cr);
}

// turnDeg moves the gems only; the ring is drawn the same whatever the angle. The gems run along
// radius 37, halfway between 28 and 46.
void smallWheel(cairo_t* cr, double cx, double cy, double turnDeg)
{
    drawRingArc(cr, cx, cy, 28, 46, 0, 360, 12, hex(0x1d6f7a));
    for (int i = 0; i < 12; ++i) {
        auto p = polar(cx, cy, 37, i * 30 + turnDeg);
        // The second number cycles through 1 to 5, the range of the plain gems in makeTips; gem 11
        // gets 1 + 11 % 5 = 2.
        drawGem(cr, {0, 1 + i % 5}, p.first, p.second, 7);
    }
}

using Draw = std::function<void(Canvas&, int frame)>;

// One sequence of the animation. More than one frame makes it loop and puts a number in its file
// names, and delay applies to each frame alike.
struct TipSpec {
    const char* sequence;
    int frames;
    int delay;
    // Called once per frame, counted from 0, on a canvas that already has the background.
    Draw draw;
};

}  // namespace

// Lists the sequences with their drawing functions, then renders them in one loop that saves a PNG
// for each frame and enters it in the animation. A new tip needs only a new entry in the list.
void makeTips(Output& out, AnimFiles& anims)
{
    const GemId none{-1, 0};
    const GemId blue{0, 1}, green{0, 2}, yellow{0, 3}, pink{0, 4}, red{0, 5};
    const GemId rainbow{1, 0}, bomb{2, 0}, slow{3, 0}, spin{4, 0};
    // The drawing functions capture this and the gems by reference, which holds because they are
    // run before makeTips returns. Those that need other values change a copy, so that the other
    // tips keep the defaults.
    Arc arc;

    std::vector<TipSpec> tips = {
        {"idle", 1, 1000,
         [&](Canvas& c, int) {
             glow(c.cr(), 80, 60, 50, hex(0xb070ff), 0.6);
             drawGem(c.cr(), rainbow, 80, 60, 28);
             sparkle(c.cr(), 112, 30, 10, hex(0xffffff));
             sparkle(c.cr(), 48, 88, 7, hex(0xffffff));
         }},
        {"tip_match5", 1, 1000,
         [&](Canvas& c, int) {
             Arc a = arc;
             a.holes = 6;
             // The glows come before drawArc so that they lie behind the ring and its gems. They
             // take their places from the same Arc, which must have its final values by then.
             for (int i = 0; i < 5; ++i) {
                 auto h = a.hole(i);
                 glow(c.cr(), h.first, h.second, 20, hex(0x6aa8ff), 0.6);
             }
             drawArc(c.cr(), a, {blue, blue, blue, blue, blue, red});
             starPath(c.cr(), 80, 30, 18, 8);
             setColour(c.cr(), hex(0xffd040));
             cairo_fill_preserve(c.cr());
             setColour(c.cr(), hex(0x6a3a08));
             cairo_set_line_width(c.cr(), 1.5);
             cairo_stroke(c.cr());
             sparkle(c.cr(), 106, 20, 7, hex(0xffffff));
             sparkle(c.cr(), 54, 22, 6, hex(0xffffff));
         }},
        {"tip_rainbow", 1, 1000,
         [&](Canvas& c, int) {
             Arc a = arc;
             for (int i = 1; i < 4; ++i) {
                 auto h = a.hole(i);
                 glow(c.cr(), h.first, h.second, 20, hex(0xd0a0ff), 0.55);
             }
             drawArc(c.cr(), a, {green, blue, rainbow, blue, yellow, none});
             auto h = a.hole(2);
             // The two arrows mirror each other about the vertical through the gem in hole 2.
             curvedArrow(c.cr(), h.first, h.second - 8, 22, 60, 10, 3, hex(0xffffff));
             curvedArrow(c.cr(), h.first, h.second - 8, 22, -60, -10, 3, hex(0xffffff));
         }},
        {"tip_coin", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             glow(cr, 80, 88, 40, hex(0xffd060), 0.7);
             sparkle(cr, 80, 88, 16, hex(0xfff0a0));
             drawCoin(cr, 52, 52, 12, 0.1);
             drawCoin(cr, 84, 34, 12, 0.0);
             drawCoin(cr, 118, 56, 12, 0.2);
             drawPointer(cr, 90, 40, 26);
             pressRipple(cr, 88, 38);
         }},
        {"tip_bomb", 1, 1000,
         [&](Canvas& c, int) {
             Arc a = arc;
             // An odd number of holes over a symmetric range puts the middle one at angle 0: hole
             // 3 is at 26 - 3.5 * 52 / 7 = 0, so the bomb and the burst above it are centred at x
             // = 80.
             a.holes = 7;
             a.a0 = -26;
             a.a1 = 26;
             for (int i = 0; i < 7; ++i) {
                 auto h = a.hole(i);
                 glow(c.cr(), h.first, h.second, 16, hex(0xff9a30), 0.5);
             }
             drawArc(c.cr(), a, {red, green, yellow, bomb, blue, pink, green});
             auto h = a.hole(3);
             glow(c.cr(), h.first, h.second - 34, 26, hex(0xffb040), 0.7);
             sparkle(c.cr(), h.first, h.second - 34, 14, hex(0xffe080));
         }},
        {"tip_randspin", 1, 1000,
         [&](Canvas& c, int) {
             smallWheel(c.cr(), 80, 60, 8);
             curvedArrow(c.cr(), 80, 60, 54, 30, 150, 4, hex(0xf0a0ff));
             curvedArrow(c.cr(), 80, 60, 54, 210, 330, 4, hex(0xf0a0ff));
             glow(c.cr(), 80, 60, 24, hex(0xc040e0), 0.6);
             drawGem(c.cr(), spin, 80, 60, 15);
         }},
        {"tip_verticalexp", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             for (int ring = 0; ring < 3; ++ring) {
                 // The rings are 36 wide and 40 apart, which leaves a gap of 4: they span 114 to
                 // 150, 74 to 110 and 34 to 70.
                 double r1 = 150 - ring * 40, r0 = r1 - 36;
                 Rgb metal = ring == 0 ? hex(0x8a4a1e) : ring == 1 ? hex(0x1d6f7a) : hex(0x5a3590);
                 drawRingArc(cr, 80, 160, r0, r1, -36, 36, ring == 0 ? 8 : 4, metal);
             }
             glow(cr, 80, 60, 50, hex(0xff6060), 0.45);
             for (int ring = 0; ring < 3; ++ring) {
                 // The middle of the ring, 132, 92 and 52, which puts the red gems in one column
                 // at y = 28, 68 and 108.
                 double rm = 150 - ring * 40 - 18;
                 drawGem(cr, red, 80, 160 - rm, 10.5);
                 for (double side : {-1.0, 1.0}) {
                     // The inner rings need the wider angle, as the same angle covers less
                     // distance there: at radius 52 a neighbour is about 24 pixels from the red
                     // gem at 27 degrees, but only 16 at 18.
                     auto p = polar(80, 160, rm, side * (ring == 0 ? 18 : 27));
                     drawGem(cr, ring == 1 ? blue : green, p.first, p.second, 10.5);
                 }
             }
         }},
        {"tip_slowdown", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             // The farthest ghost is drawn first, so nearer and stronger ones cover it: x = 32, 48
             // and 64 at opacity 0.16, 0.32 and 0.48.
             for (int k = 3; k >= 1; --k) {
                 // Each ghost has a canvas of its own so that the finished gem fades as a whole;
                 // fading its separate layers would let them show through one another.
                 Canvas ghost(TW, TH);
                 drawGem(ghost.cr(), slow, 80 - k * 16, 60, 22);
                 c.paint(ghost, 0, 0, 0.16 * (4 - k));
             }
             glow(cr, 80, 60, 40, hex(0x60d8ff), 0.6);
             drawGem(cr, slow, 80, 60, 24);
         }},
        {"tip_movealot", 4, 240,
         [&](Canvas& c, int f) {
             smallWheel(c.cr(), 80, 60, f * 40.0);
             cairo_t* cr = c.cr();
             // Divided by 3, one less than the frame count, so that the last frame reaches the
             // end: the pointer goes from (40, 44) to (120, 76). The divisor must change with the
             // number of frames.
             double t = f / 3.0;
             double px = 40 + 80 * t, py = 44 + 32 * t;
             cairo_move_to(cr, 40, 44);
             cairo_line_to(cr, px, py);
             cairo_set_line_width(cr, 3);
             double dash[] = {4, 3};
             cairo_set_dash(cr, dash, 2, 0);
             setColour(cr, hex(0xfff0a0), 0.9);
             cairo_stroke(cr);
             // The dash pattern stays in the context until it is cleared, and would otherwise
             // apply to later strokes.
             cairo_set_dash(cr, nullptr, 0, 0);
             curvedArrow(cr, 80, 60, 54, 40, 150, 3.5, hex(0xffd040));
             drawPointer(cr, px, py, 26);
         }},
        {"tip_feedback", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             // An envelope and a speech bubble with a heart.
             roundedRect(cr, 24, 50, 70, 48, 4);
             setColour(cr, hex(0xf8f0e0));
             cairo_fill_preserve(cr);
             setColour(cr, hex(0x3a2a1a));
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
             cairo_move_to(cr, 24, 50);
             cairo_line_to(cr, 59, 78);
             cairo_line_to(cr, 94, 50);
             cairo_stroke(cr);
             roundedRect(cr, 78, 16, 64, 44, 14);
             // The tail is a second sub-path, so one fill colours it together with the bubble. It
             // is left open: the fill closes it by itself, while the outline gets no line along y
             // = 58.
             cairo_move_to(cr, 92, 58);
             cairo_line_to(cr, 86, 72);
             cairo_line_to(cr, 104, 58);
             setColour(cr, hex(0x5ad0ff));
             cairo_fill_preserve(cr);
             setColour(cr, hex(0x0a3a5a));
             cairo_stroke(cr);
             drawGem(cr, pink, 110, 38, 12);
         }},
        {"tip_disabletips", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             drawCheckBoxFrame(cr, 54, 34, 52, 9, 3.5);
             drawPointer(cr, 94, 70, 30);
             pressRipple(cr, 94, 70);
         }},
        {"tip_step1", 1, 1000,
         [&](Canvas& c, int) {
             drawArc(c.cr(), arc, {red, blue, green, red, yellow, blue});
             auto h = arc.hole(2);
             drawPointer(c.cr(), h.first + 4, h.second - 2, 28);
             pressRipple(c.cr(), h.first + 4, h.second - 2);
         }},
        {"tip_step2", 4, 180,
         [&](Canvas& c, int f) {
             cairo_t* cr = c.cr();
             // Quarters of a hole: 0, 0.25, 0.5 and 0.75. A further step would be a whole hole,
             // where the loop starts again instead.
             double shift = f / 4.0;
             double step = (arc.a1 - arc.a0) / arc.holes;
             // The ring is drawn here and not by drawArc, which places gems only at unshifted
             // holes.
             drawRingArc(cr, arc.cx, arc.cy, arc.r0, arc.r1, arc.a0 - step, arc.a1 + step, arc.holes + 2,
                         hex(0x8a4a1e));
             const GemId row[] = {red, blue, green, red, yellow, blue, pink};
             // Starts one hole before the first, beyond a1, where the ring still continues. The
             // negated shift raises the angles: the gem of hole 2 goes from 4 degrees to 10 by the
             // last frame.
             for (int i = -1; i < arc.holes; ++i) {
                 auto h = arc.hole(i, -shift);
                 // Adding 7 keeps the index in range for i = -1, which picks row[6]; the remainder
                 // of a negative number would be negative in C++.
                 drawGem(cr, row[(i + 7) % 7], h.first, h.second, 10.5);
             }
             // The same shift as the gems have, so the pointer stays on the gem it drags.
             auto p = arc.hole(2, -shift);
             curvedArrow(cr, arc.cx, arc.cy, arc.r1 + 12, -10, 10, 3.5, hex(0xffd040));
             drawPointer(cr, p.first + 4, p.second - 2, 28);
         }},
        {"tip_step3", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             for (int i = 1; i < 4; ++i) {
                 auto h = arc.hole(i);
                 glow(cr, h.first, h.second, 22, hex(0x6aff8a), 0.7);
             }
             drawArc(cr, arc, {red, green, green, green, yellow, blue});
             for (int i = 1; i < 4; ++i) {
                 auto h = arc.hole(i);
                 sparkle(cr, h.first + 6, h.second - 8, 8, hex(0xffffff));
             }
             auto h = arc.hole(4);
             drawPointer(cr, h.first + 4, h.second - 2, 28);
         }},
        {"tip_caution", 1, 1000,
         [&](Canvas& c, int) {
             cairo_t* cr = c.cr();
             Arc a = arc;
             // Lowers the ring by 15 to make room above it for the falling gem and the sign.
             a.cy = 345;
             drawArc(cr, a, {blue, green, red, yellow, pink, blue});
             // Falling gem with nowhere to go.
             auto top = a.hole(3);
             cairo_move_to(cr, top.first, 10);
             cairo_line_to(cr, top.first, top.second - 30);
             setColour(cr, hex(0xffffff), 0.35);
             cairo_set_line_width(cr, 3);
             cairo_stroke(cr);
             glow(cr, top.first, top.second - 44, 20, hex(0xff4040), 0.6);
             drawGem(cr, red, top.first, top.second - 44, 10.5);
             warningSign(cr, 36, 40, 20);
         }},
        {"tip_rightclick", 2, 400,
         [&](Canvas& c, int f) {
             cairo_t* cr = c.cr();
             // The two frames alternate the controls: the first lights the right button, the
             // second the space bar, with the gem lower down.
             mouse(cr, 22, 34, f == 0);
             // A gem rushing down with speed lines.
             double y = f == 0 ? 44 : 70;
             for (int k = 0; k < 3; ++k) {
                 // The lines hang from y, so they move with the gem, and are centred on its x of
                 // 112.
                 cairo_move_to(cr, 104 + k * 8, y - 40);
                 cairo_line_to(cr, 104 + k * 8, y - 12);
                 setColour(cr, hex(0xffffff), 0.5 - k * 0.1);
                 cairo_set_line_width(cr, 2);
                 cairo_stroke(cr);
             }
             drawGem(cr, yellow, 112, y, 12);
             roundedRect(cr, 76, 96, 72, 14, 4);  // space bar
             setColour(cr, f == 1 ? hex(0xffd060) : hex(0xd8d0f0));
             cairo_fill_preserve(cr);
             setColour(cr, hex(0x1a1430));
             cairo_set_line_width(cr, 1.5);
             cairo_stroke(cr);
         }},
    };

    Anim a(out, "tips");
    for (auto& t : tips) {
        std::vector<std::pair<std::string, int>> steps;
        for (int f = 0; f < t.frames; ++f) {
            // The tip is drawn on a canvas of its own size, which cuts off whatever runs past its
            // edges, such as the ring arcs. Pasting it 10 to the right then leaves both side
            // columns transparent, and the drawing functions need not know of them.
            Canvas picture(TW, TH);
            tipBackground(picture);
            t.draw(picture, f);
            Canvas c(TW + 2 * kClearSide, TH);
            c.paint(picture, kClearSide, 0);
            std::string base = std::string(t.sequence) == "idle" ? "tip_idle" : t.sequence;
            // Gives tip_coin.png for a single frame, and tip_movealot_0.png to tip_movealot_3.png
            // for four.
            std::string file = t.frames > 1 ? base + "_" + std::to_string(f) + ".png" : base + ".png";
            out.save(c, file);
            // The file name also serves as the frame's name, by which the steps refer to it.
            a.frame(file, file);
            steps.emplace_back(file, t.delay);
        }
        a.sequence(t.sequence, t.frames > 1 ? "loop" : "stop", steps);
    }
    // push_back stores a copy, so all frames and sequences have to be in the animation by now.
    anims["tips.anim.xml"].push_back(a);
}

}  // namespace gfx
