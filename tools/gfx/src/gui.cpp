// Toolkit pictures: border pieces, window header and background, button
// background, slider, check box, selector and menu arrows, the quit button,
// the cursors, and the few lettered pictures ("READY", "GO!", "NEW RECORD!",
// the logo).
#include "parts.h"

#include <cmath>
#include <functional>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Cuts a piece out of a bigger canvas.
void savePiece(Output& out, const Canvas& from, int x, int y, int w, int h, const std::string& name)
{
    // Painting the source at (-x, -y) brings its point (x, y) to the origin of the new canvas;
    // whatever falls outside w x h is clipped away.
    Canvas piece(w, h);
    piece.paint(from, -x, -y);
    out.save(piece, name);
}

// Draws a whole frame of `size` x `size` with `draw`, then cuts the eight
// border pieces from it: corners of corner x corner, sides `thickness` deep
// and `run` long taken from the middle of each edge. Corners and sides thus
// always join without a seam.
void makeBorder(Output& out, const std::string& prefix, int corner, int thickness, int run,
                const std::function<void(Canvas&, int size)>& draw)
{
    // 96 leaves the middle of an edge well clear of the corners: with 10 px corners, a side runs
    // plain from 10 to 86. `draw` has to look the same all along that stretch, because the short
    // side pieces are meant to be repeated.
    const int size = 96;
    Canvas frame(size, size);
    draw(frame, size);
    // Centres the run on the edge: for run 8, mid is 48 - 4 = 44, so the piece covers pixels 44 to
    // 51. The same offset serves the horizontal and the vertical sides, since the frame is square.
    int mid = size / 2 - run / 2;
    savePiece(out, frame, 0, 0, corner, corner, prefix + "_tl.png");
    savePiece(out, frame, size - corner, 0, corner, corner, prefix + "_tr.png");
    savePiece(out, frame, 0, size - corner, corner, corner, prefix + "_bl.png");
    savePiece(out, frame, size - corner, size - corner, corner, corner, prefix + "_br.png");
    savePiece(out, frame, mid, 0, run, thickness, prefix + "_t.png");
    savePiece(out, frame, mid, size - thickness, run, thickness, prefix + "_b.png");
    savePiece(out, frame, 0, mid, thickness, run, prefix + "_l.png");
    savePiece(out, frame, size - thickness, mid, thickness, run, prefix + "_r.png");
}

// A gold bar frame of the given thickness, lit across its width.
void goldFrame(Canvas& c, int size, int t)
{
    cairo_t* cr = c.cr();
    for (int side = 0; side < 4; ++side) {
        // Each side as a trapezoid with a gradient across the thickness.
        double s = size;
        // The points go outer edge first, then back along the inner edge, so the outline never
        // crosses itself. The slanted ends meet the neighbouring sides on the 45 degree diagonal
        // and give mitred corners.
        double pts[4][2];
        cairo_pattern_t* g;
        switch (side) {
        case 0:  // top
            pts[0][0] = 0;
            pts[0][1] = 0;
            pts[1][0] = s;
            pts[1][1] = 0;
            pts[2][0] = s - t;
            pts[2][1] = t;
            pts[3][0] = t;
            pts[3][1] = t;
            g = cairo_pattern_create_linear(0, 0, 0, t);
            break;
        case 1:  // bottom
            pts[0][0] = 0;
            pts[0][1] = s;
            pts[1][0] = s;
            pts[1][1] = s;
            pts[2][0] = s - t;
            pts[2][1] = s - t;
            pts[3][0] = t;
            pts[3][1] = s - t;
            // The gradient starts at the outer edge on all four sides, here at s and going up to s
            // - t. Stop 0 is thus the outer rim and stop 1 the inner one everywhere; with t = 10
            // the bright stop at 0.4 lies 4 px in from the outside.
            g = cairo_pattern_create_linear(0, s, 0, s - t);
            break;
        case 2:  // left
            pts[0][0] = 0;
            pts[0][1] = 0;
            pts[1][0] = 0;
            pts[1][1] = s;
            pts[2][0] = t;
            pts[2][1] = s - t;
            pts[3][0] = t;
            pts[3][1] = t;
            g = cairo_pattern_create_linear(0, 0, t, 0);
            break;
        default:  // right
            pts[0][0] = s;
            pts[0][1] = 0;
            pts[1][0] = s;
            pts[1][1] = s;
            pts[2][0] = s - t;
            pts[2][1] = s - t;
            pts[3][0] = s - t;
            pts[3][1] = t;
            g = cairo_pattern_create_linear(s, 0, s - t, 0);
            break;
        }
        addStop(g, 0, hex(0x5a3a10));
        addStop(g, 0.12, palette::goldDark());
        addStop(g, 0.4, palette::goldLight());
        addStop(g, 0.65, palette::gold());
        addStop(g, 0.88, palette::goldDark());
        addStop(g, 1, hex(0x3a2408));
        cairo_move_to(cr, pts[0][0], pts[0][1]);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, pts[i][0], pts[i][1]);
        cairo_close_path(cr);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        // The context holds its own reference to the pattern from cairo_set_source, so this drops
        // just the one from creation. A pattern is made per side, hence the release inside the
        // loop.
        cairo_pattern_destroy(g);
    }
}

// A bevel frame: light on the top and left, dark on the bottom and right
// (or the other way round when pressed), over a thin dark outline.
void bevelFrame(Canvas& c, int size, int t, bool pressed)
{
    cairo_t* cr = c.cr();
    // `light` and `dark` name the place and not the tone: `light` goes to the top and left, `dark`
    // to the bottom and right. Pressed puts the dark teal in `light` and the bright gold in
    // `dark`, which makes the button look sunk.
    Rgb light = pressed ? hex(0x0c3a4a) : hex(0xfff0b8);
    Rgb dark = pressed ? hex(0xffe090) : hex(0x3a2208);
    Rgb lightInner = pressed ? hex(0x1a5a6a) : hex(0xf2c14e);
    Rgb darkInner = pressed ? hex(0xd0a040) : hex(0x8a5a18);
    double s = size;
    // Fills one side in a single flat tone blended from its two colours, unlike the gradient of
    // goldFrame. The corners are expected in outline order: two outer ones, then two inner ones
    // going back.
    auto trap = [&](double a[4][2], Rgb outer, Rgb inner) {
        cairo_move_to(cr, a[0][0], a[0][1]);
        for (int i = 1; i < 4; ++i) cairo_line_to(cr, a[i][0], a[i][1]);
        cairo_close_path(cr);
        setColour(cr, mix(outer, inner, 0.5));
        cairo_fill(cr);
    };
    double top[4][2] = {
        {0, 0}, {s, 0}, {s - t, static_cast<double>(t)}, {static_cast<double>(t), static_cast<double>(t)}};
    double left[4][2] = {
        {0, 0}, {0, s}, {static_cast<double>(t), s - t}, {static_cast<double>(t), static_cast<double>(t)}};
    double bottom[4][2] = {{0, s}, {s, s}, {s - t, s - t}, {static_cast<double>(t), s - t}};
    double right[4][2] = {{s, 0}, {s, s}, {s - t, s - t}, {s - t, static_cast<double>(t)}};
    trap(top, light, lightInner);
    trap(left, light, lightInner);
    trap(bottom, dark, darkInner);
    trap(right, dark, darkInner);
    // Outer line and an inner highlight line.
    cairo_rectangle(cr, 0.5, 0.5, s - 1, s - 1);
    // A stroke is centred on its path, so with the path half a pixel in, the 1 px line fills
    // exactly the outermost pixel row instead of smearing over two.
    setColour(cr, hex(0x1a1008));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Follows the innermost pixel row of the frame. With size 96 and t 4 the path runs from 3.5 to
    // 92.5, so the line covers pixels 3 and 92, both inside the 4 px deep pieces that makeBorder
    // cuts. Moved further in, it would be lost in the cut.
    cairo_rectangle(cr, t - 0.5, t - 0.5, s - 2 * t + 1, s - 2 * t + 1);
    setColour(cr, pressed ? hex(0x06202a) : hex(0x5a3a10), 0.8);
    cairo_stroke(cr);
}

// Draws pictures that stand alone without an animation, so it takes no AnimFiles. The tiled ones
// must match at opposite edges, which limits what may be drawn near those edges.
void makeWindowPictures(Output& out)
{
    // Window border: 10 px gold frame, gem studs in the corners.
    makeBorder(out, "bw", 10, 10, 8, [](Canvas& c, int size) {
        goldFrame(c, size, 10);
        // 5 and 91 are the centres of the 10 px corner pieces. The dark setting of radius 4.6
        // reaches from 0.4 to 9.6, so a stud stays whole within its corner and does not spill into
        // the sides.
        for (double x : {5.0, size - 5.0})
            for (double y : {5.0, size - 5.0}) {
                cairo_arc(c.cr(), x, y, 4.6, 0, 2 * kPi);
                setColour(c.cr(), hex(0x3a2408));
                cairo_fill(c.cr());
                drawGem(c.cr(), {0, 5}, x, y, 3.9);
            }
    });
    // Button borders, 4 px: raised and pressed.
    makeBorder(out, "bbo", 4, 4, 8, [](Canvas& c, int size) { bevelFrame(c, size, 4, false); });
    makeBorder(out, "bbd", 4, 4, 8, [](Canvas& c, int size) { bevelFrame(c, size, 4, true); });

    {  // Header strip of a window, tiled across: 30 px tall.
        // Nothing here varies with x, so the strip can be repeated sideways at any width without a
        // seam; 16 px is just a handy length.
        Canvas c(16, 30);
        cairo_t* cr = c.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 30);
        addStop(p, 0, hex(0x7a52c8));
        addStop(p, 0.45, hex(0x4a2f8a));
        addStop(p, 1, hex(0x2a1860));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 0, 0, 16, 1);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
        cairo_fill(cr);
        // The lines at the foot lie on whole pixels, rows 27, 28 and 29, and stay crisp as filled
        // rectangles. They are opaque and hide the last three rows of the gradient.
        cairo_rectangle(cr, 0, 27, 16, 1);
        setColour(cr, palette::goldDark());
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 28, 16, 1);
        setColour(cr, palette::gold());
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 29, 16, 1);
        setColour(cr, hex(0x1a0e40));
        cairo_fill(cr);
        out.save(c, "win_title.png");
    }
    {  // Window background, tiled: deep violet with a faint diamond lattice (seamless).
        Canvas c(64, 64);
        cairo_t* cr = c.cr();
        setColour(cr, hex(0x221a4e));
        cairo_paint(cr);
        cairo_set_line_width(cr, 1);
        // k = 0 draws the two diagonals of this tile. k = -1 and 1 add those of the tiles to the
        // left and right, which touch this one at its corners, so the line ends there are filled
        // out as they would be in the repeated pattern.
        for (int k = -1; k <= 1; ++k) {
            cairo_move_to(cr, k * 64, 0);
            cairo_line_to(cr, k * 64 + 64, 64);
            cairo_move_to(cr, k * 64 + 64, 0);
            cairo_line_to(cr, k * 64, 64);
        }
        setColour(cr, hex(0x3a2e74), 0.9);
        // All the diagonals go into one stroke, so the places where they cross are not painted
        // twice and do not show up stronger at 0.9 opacity.
        cairo_stroke(cr);
        // A dot on an edge is cut in half by the canvas, so it is listed again on the opposite
        // edge: (32, 0) pairs with (32, 64), and (0, 32) with (64, 32). A corner dot needs all
        // four corners, a quarter in each. Moving one means moving its partners too.
        for (auto pt : {std::pair<double, double>{32, 0},
                        {0, 32},
                        {64, 32},
                        {32, 64},
                        {32, 32},
                        {0, 0},
                        {64, 0},
                        {0, 64},
                        {64, 64}}) {
            // The centre is left without a dot; it gets the wide, faint glow below instead.
            if (pt.first == 32 && pt.second == 32) continue;
            cairo_arc(cr, pt.first, pt.second, 1.6, 0, 2 * kPi);
            setColour(cr, hex(0x5a4a98), 0.8);
            cairo_fill(cr);
        }
        glow(cr, 32, 32, 10, hex(0x4a3a8a), 0.35);
        out.save(c, "win_bkg.png");
    }
    {  // Button background, tiled: teal with a gloss; taller than any button.
        // Uniform in x, so it repeats sideways unnoticed. It does not wrap from bottom to top:
        // repeated downwards, the dark last row would meet the bright first one, which is why the
        // height must exceed that of the buttons.
        Canvas c(8, 48);
        cairo_t* cr = c.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 48);
        addStop(p, 0, hex(0x6ae0e0));
        // The stops at 0.22 and 0.26 lie close together on purpose: over 48 px that is from about
        // 10.6 to 12.5, a drop within 2 px that reads as the sharp lower edge of the gloss.
        addStop(p, 0.22, hex(0x2ab0b8));
        addStop(p, 0.26, hex(0x16909a));
        addStop(p, 0.6, hex(0x0e6a78));
        addStop(p, 1, hex(0x0a4a58));
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        out.save(c, "btn_bkg.png");
    }
}

void makeSliderPictures(Output& out)
{
    {  // Bar: a dark groove, 10 px tall.
        Canvas c(8, 10);
        cairo_t* cr = c.cr();
        // The gradient spans all 10 rows although the fill covers rows 1 to 8, as rows 0 and 9
        // become the gold lines. Row 8, with its centre at 8.5, is a quarter of the way from
        // violet to the gold stop and so picks up a faint shine from the lower line.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 10);
        addStop(p, 0, hex(0x06040e));
        addStop(p, 0.3, hex(0x1a1438));
        addStop(p, 0.8, hex(0x3a2e6a));
        addStop(p, 1, hex(0xf2c14e));
        cairo_set_source(cr, p);
        cairo_rectangle(cr, 0, 1, 8, 8);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 0, 0, 8, 1);
        setColour(cr, palette::goldDark());
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 9, 8, 1);
        setColour(cr, palette::gold());
        cairo_fill(cr);
        out.save(c, "sld_bar.png");
    }
    for (int side = 0; side < 2; ++side) {  // End caps, 12x18, centred on the track ends.
        Canvas c(12, 18);
        cairo_t* cr = c.cr();
        roundedRect(cr, 2, 1.5, 8, 15, 3.5);
        cairo_pattern_t* p = cairo_pattern_create_linear(2, 0, 10, 0);
        // The two caps swap the end colours, so the bright edge faces outwards on both: at x = 2
        // on the left cap and at x = 10 on the right one.
        addStop(p, 0, side ? palette::goldDark() : palette::goldLight());
        addStop(p, 0.5, palette::gold());
        addStop(p, 1, side ? palette::goldLight() : palette::goldDark());
        cairo_set_source(cr, p);
        // Keeping the path lets the outline below follow the same shape; a plain fill would clear
        // it and leave the stroke nothing to draw.
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, hex(0x3a2408));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        out.save(c, side ? "sld_right.png" : "sld_left.png");
    }
    {  // Knob: a gold setting holding a sapphire, 22x26.
        Canvas c(22, 26);
        cairo_t* cr = c.cr();
        // The shadow goes on the canvas before the knob, which then covers its middle and leaves
        // the soft edge showing.
        softShadow(c, 0, 1.5, 3, 0.6, [](cairo_t* ctx) {
            roundedRect(ctx, 2, 2, 18, 22, 6);
            cairo_fill(ctx);
        });
        roundedRect(cr, 2, 1.5, 18, 22, 6);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 1.5, 0, 23.5);
        addStop(p, 0, palette::goldLight());
        addStop(p, 0.5, palette::gold());
        addStop(p, 1, palette::goldDark());
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, hex(0x3a2408));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // (11, 12.5) is the centre of the gold setting, which spans 2 to 20 across and 1.5 to 23.5
        // down.
        drawGem(cr, {0, 1}, 11, 12.5, 6.5);
        out.save(c, "sld_knob.png");
    }
}

void makeCheckBox(Output& out, AnimFiles& anims)
{
    // Both pictures share the canvas size and the same box, so switching between them changes the
    // tick and its glow while the box stays in place.
    for (int on = 0; on < 2; ++on) {
        Canvas c(30, 30);
        cairo_t* cr = c.cr();
        softShadow(c, 0, 1, 2, 0.6, [](cairo_t* ctx) {
            roundedRect(ctx, 3, 3, 24, 24, 5);
            cairo_fill(ctx);
        });
        drawCheckBoxFrame(cr, 3, 3, 24, 5, 2.2);
        if (on) {
            glow(cr, 15, 15, 13, hex(0x7aff9a), 0.5);
            cairo_move_to(cr, 8, 15.5);
            cairo_line_to(cr, 13, 21);
            cairo_line_to(cr, 23, 8);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_set_line_width(cr, 5.5);
            setColour(cr, hex(0x0a4a1a));
            // The tick is stroked twice along one path, which must therefore be kept here. The
            // bright 3.2 px line over the dark 5.5 px one leaves a rim of about 1.15 px on either
            // side.
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 3.2);
            setColour(cr, hex(0x6aff7a));
            cairo_stroke(cr);
        }
        out.save(c, on ? "chk_on.png" : "chk_off.png");
    }
    Anim a(out, "checkbox");
    a.frame("off", "chk_off.png").frame("on", "chk_on.png");
    // The stills refer to the frame names given just above, not to the files. Hovering has no look
    // of its own and shows the empty box; `down` is the ticked picture.
    a.still("idle", "off").still("over", "off").still("down", "on");
    anims["gui.anim.xml"].push_back(a);
}

void makeArrows(Output& out, AnimFiles& anims)
{
    {  // The bobbing pointer at menu items: 44x28, tip at the left.
        Canvas c(44, 28);
        // Shadow and arrow are drawn with the same position and size, so both calls have to be
        // changed together.
        softShadow(c, 1, 2, 3, 0.6, [](cairo_t* ctx) { drawLeftArrow(ctx, 3, 13, 38, 20, {0, 0, 0}); });
        drawLeftArrow(c.cr(), 3, 13, 38, 20, palette::gold());
        out.save(c, "arrow_left.png");
        Anim a(out, "arrow_left");
        a.frame("arrow", "arrow_left.png").still("idle", "arrow");
        anims["gui.anim.xml"].push_back(a);
    }
    {  // Selector arrows (the right one is the left one mirrored by the toolkit).
        Anim a(out, "sel_arrow");
        const char* names[] = {"sel_idle.png", "sel_over.png", "sel_down.png"};
        for (int s = 0; s < 3; ++s) {
            Canvas c(22, 26);
            cairo_t* cr = c.cr();
            // The pressed arrow moves one pixel right and down. The offset is part of `tri`, so
            // the shadow shape moves along with the body.
            double off = s == 2 ? 1 : 0;
            auto tri = [&](cairo_t* ctx) {
                cairo_move_to(ctx, 3 + off, 13 + off);
                cairo_line_to(ctx, 18 + off, 3.5 + off);
                // Bows the right side outwards. The curve reaches x = 19.9, not its control points
                // at 20.5; pressed, and with half the outline added, that is about 21.5, still
                // within the 22 px canvas.
                cairo_curve_to(ctx, 20.5 + off, 2.5 + off, 20.5 + off, 23.5 + off, 18 + off, 22.5 + off);
                cairo_close_path(ctx);
            };
            softShadow(c, 1, 1.5, 2, 0.6, [&](cairo_t* ctx) {
                tri(ctx);
                cairo_fill(ctx);
            });
            // The halo comes after the shadow and before the body, so it brightens the
            // surroundings without washing out the arrow.
            if (s == 1) glow(cr, 12, 13, 12, hex(0xfff0a0), 0.6);
            tri(cr);
            Rgb body = s == 0 ? palette::gold() : s == 1 ? hex(0xffe070) : palette::goldDark();
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 3, 0, 23);
            addStop(p, 0, lighten(body, 0.5));
            addStop(p, 1, darken(body, 0.3));
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            setColour(cr, hex(0x3a2408));
            cairo_set_line_width(cr, 1.3);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
            // From here the file name doubles as the frame name, so the stills after the loop must
            // use the full name with its ending.
            out.save(c, names[s]);
            a.frame(names[s], names[s]);
        }
        a.still("idle", "sel_idle.png").still("over", "sel_over.png").still("down", "sel_down.png");
        anims["gui.anim.xml"].push_back(a);
    }
}

// Draws the four states in one loop, where s is 0 idle, 1 hovered, 2 pressed and 3 disabled, in
// the order of `names`. Its animation goes into the in-game file, unlike those of the check box
// and arrows.
void makeQuitButton(Output& out, AnimFiles& anims)
{
    Anim a(out, "btn_quit");
    const char* names[] = {"quit_idle.png", "quit_over.png", "quit_down.png", "quit_disabled.png"};
    for (int s = 0; s < 4; ++s) {
        Canvas c(44, 44);
        cairo_t* cr = c.cr();
        double off = s == 2 ? 1 : 0;
        double cx = 22 + off, cy = 21 + off;
        // When pressed, the button moves by a pixel and its shadow offset shrinks from 2.5 to 1,
        // so it seems to come closer to the surface beneath.
        softShadow(c, 0, s == 2 ? 1 : 2.5, 3, 0.6, [&](cairo_t* ctx) {
            cairo_arc(ctx, cx, cy, 18, 0, 2 * kPi);
            cairo_fill(ctx);
        });
        Rgb body = s == 3 ? hex(0x6a6470) : hex(0xd8323a);
        if (s == 1) {
            body = hex(0xff4a50);
            glow(cr, cx, cy, 22, hex(0xffb0a0), 0.7);
        }
        if (s == 2) body = hex(0xa8202a);
        // Gold ring with a red enamel centre.
        cairo_arc(cr, cx, cy, 18, 0, 2 * kPi);
        cairo_pattern_t* r = cairo_pattern_create_linear(0, cy - 18, 0, cy + 18);
        addStop(r, 0, s == 3 ? hex(0xb0aab8) : palette::goldLight());
        addStop(r, 1, s == 3 ? hex(0x4a4450) : palette::goldDark());
        cairo_set_source(cr, r);
        cairo_fill(cr);
        cairo_pattern_destroy(r);
        cairo_arc(cr, cx, cy, 14.5, 0, 2 * kPi);
        // The bright spot sits up and to the left of the centre, as if lit from there. Its small
        // circle lies wholly inside the outer one, so the gradient covers the whole disc; the
        // outer radius of 15 reaches just past the 14.5 being filled.
        cairo_pattern_t* e = cairo_pattern_create_radial(cx - 5, cy - 6, 1, cx, cy, 15);
        addStop(e, 0, lighten(body, 0.5));
        addStop(e, 0.5, body);
        addStop(e, 1, darken(body, 0.45));
        cairo_set_source(cr, e);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(e);
        setColour(cr, hex(0x2a0a08));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // The cross.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The first pass lays down a dark cross 6.2 px wide, the second a light one of 3.6 px,
        // leaving a rim of 1.3 px. Both bars share one stroke, so the translucent dark pass is not
        // doubled where they cross. Stroking clears the path, so it is built again for the second
        // pass.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, cx - 6, cy - 6);
            cairo_line_to(cr, cx + 6, cy + 6);
            cairo_move_to(cr, cx + 6, cy - 6);
            cairo_line_to(cr, cx - 6, cy + 6);
            cairo_set_line_width(cr, pass ? 3.6 : 6.2);
            if (pass) setColour(cr, s == 3 ? hex(0xc8c4cc) : hex(0xfff6f0));
            else setColour(cr, hex(0x3a0a08), 0.7);
            cairo_stroke(cr);
        }
        // Glassy highlight.
        cairo_save(cr);
        // A unit circle scaled to 8 by 4 makes the ellipse. The path keeps its shape when the
        // transform is restored before the fill, and later drawing is not scaled.
        cairo_translate(cr, cx - 4, cy - 8);
        cairo_scale(cr, 8, 4);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, s == 3 ? 0.25 : 0.45);
        cairo_fill(cr);
        out.save(c, names[s]);
        a.frame(names[s], names[s]);
    }
    a.still("idle", "quit_idle.png").still("over", "quit_over.png").still("down", "quit_down.png");
    // A fourth state beside the three that the selector arrow has; it shows the grey picture, with
    // no hover or pressed variant.
    a.still("disabled", "quit_disabled.png");
    anims["ingame.anim.xml"].push_back(a);
}

// The cursors are saved as pictures and get no animation. Both place the pointer identically on a
// 32 x 32 canvas, so swapping one for the other does not shift the tip.
void makeCursors(Output& out)
{
    {  // Arrow, its tip on the top-left pixel (the hot spot).
        Canvas c(32, 32);
        softShadow(c, 1.5, 2, 2, 0.5, [](cairo_t* ctx) { drawPointer(ctx, 0.7, 0.7, 24); });
        drawPointer(c.cr(), 0.7, 0.7, 24);
        out.save(c, "normal.tga");
    }
    {  // While a wheel is held: the arrow with a turning badge.
        Canvas c(32, 32);
        cairo_t* cr = c.cr();
        softShadow(c, 1.5, 2, 2, 0.5, [](cairo_t* ctx) {
            drawPointer(ctx, 0.7, 0.7, 24);
            cairo_arc(ctx, 22, 22, 8.5, 0, 2 * kPi);
            cairo_fill(ctx);
        });
        drawPointer(cr, 0.7, 0.7, 24);
        // cairo_arc draws a line from the current point if there is one, so drawPointer has to
        // leave the path empty. The badge reaches 22 + 8.5 plus half its outline, about 31.1, and
        // just fits the canvas.
        cairo_arc(cr, 22, 22, 8.5, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(19, 19, 1, 22, 22, 9);
        addStop(p, 0, hex(0xffeaa8));
        addStop(p, 1, hex(0xc8901c));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, hex(0x3a2408));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // Two arcs of 140 degrees, half a turn apart, with gaps of 40 degrees between them: 30 to
        // 170 and 210 to 350. Together they suggest turning.
        curvedArrow(cr, 22, 22, 5, 30, 170, 1.8, hex(0x2a1a08));
        curvedArrow(cr, 22, 22, 5, 210, 350, 1.8, hex(0x2a1a08));
        out.save(c, "drag.tga");
    }
}

void makeLettering(Output& out, AnimFiles& anims)
{
    // The fonts must have been set before this runs; generateAll does so ahead of the drawing
    // steps.
    const Fonts& f = fonts();
    {  // ReadyGo: two frames of one size.
        Anim a(out, "readygo");
        // Both words are placed around x = 210, the middle of the 420 px width, so the second
        // replaces the first without a sideways jump.
        Canvas ready(420, 140), go(420, 140);
        drawTitleText(ready, f.sansBold, 96, "READY", 210, 108, hex(0xffe070), hex(0xe07a10), hex(0x3a1a04), 5);
        drawTitleText(go, f.sansBold, 110, "GO!", 210, 114, hex(0xa8ff70), hex(0x20a030), hex(0x0a2a08), 5);
        out.save(ready, "rg_ready.png");
        out.save(go, "rg_go.png");
        a.frame("ready", "rg_ready.png").frame("go", "rg_go.png");
        // Shows the two frames for equal times in the `stop` mode, where the record lettering
        // below uses `loop`.
        a.sequence("idle", "stop", {{"ready", 1000}, {"go", 1000}});
        anims["ingame.anim.xml"].push_back(a);
    }
    {  // "NEW RECORD!", blinking between two brightnesses.
        Anim a(out, "newrecord");
        for (int i = 0; i < 2; ++i) {
            Canvas c(340, 64);
            if (i == 1) {
                cairo_save(c.cr());
                cairo_translate(c.cr(), 170, 32);
                // Flattens the round glow to fit the strip: 168 x 0.19 is about 32, half the
                // canvas height, while across it reaches from 2 to 338 of 340. A larger factor
                // would cut the glow off at the top and bottom.
                cairo_scale(c.cr(), 1, 0.19);
                glow(c.cr(), 0, 0, 168, hex(0xfff0a0), 0.3);
                cairo_restore(c.cr());
            }
            drawTitleText(c, f.sansBold, 40, "NEW RECORD!", 170, 46, i ? hex(0xffffc0) : hex(0xffd040),
                          i ? hex(0xffa030) : hex(0xd05a10), hex(0x3a1004), 3);
            std::string name = i ? "newrecord_1.png" : "newrecord_0.png";
            out.save(c, name);
            a.frame(name, name);
        }
        // Equal times for the dim and the bright frame give an even blink.
        a.sequence("idle", "loop", {{"newrecord_0.png", 350}, {"newrecord_1.png", 350}});
        anims["ingame.anim.xml"].push_back(a);
    }
    {  // The game's name, for the main menu.
        Canvas c(480, 130);
        cairo_t* cr = c.cr();
        cairo_save(cr);
        cairo_translate(cr, 240, 66);
        // The same flattening as for the record lettering: 236 x 0.26 is about 61, so around y =
        // 66 the glow spans roughly 5 to 127 of the 130 px height.
        cairo_scale(cr, 1, 0.26);
        glow(cr, 0, 0, 236, hex(0x8a6aff), 0.3);
        cairo_restore(cr);
        drawTitleText(c, f.serifBold, 84, "Wendrath", 240, 92, hex(0xffe890), hex(0xc07a18), hex(0x2a1208), 4);
        // Gem and sparkles follow the text so that they lie on top of it. Their positions are
        // fixed, so a change of font, size or wording means placing them anew.
        drawGem(cr, {0, 5}, 240, 18, 9);
        sparkle(cr, 412, 34, 10, hex(0xffffff), 0.9);
        sparkle(cr, 70, 96, 7, hex(0xffffff), 0.8);
        out.save(c, "logo.png");
        Anim a(out, "logo");
        a.frame("logo", "logo.png").still("idle", "logo");
        anims["gui.anim.xml"].push_back(a);
    }
}

}  // namespace

// The steps that take `anims` append to shared lists, so their order here sets the order of the
// animations within gui.anim.xml and ingame.anim.xml. The window, slider and cursor pictures have
// none.
void makeGui(Output& out, AnimFiles& anims)
{
    makeWindowPictures(out);
    makeSliderPictures(out);
    makeCheckBox(out, anims);
    makeArrows(out, anims);
    makeQuitButton(out, anims);
    makeCursors(out);
    makeLettering(out, anims);
}

}  // namespace gfx
