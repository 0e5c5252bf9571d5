// Full-screen backgrounds (800x600): menu, play board, maze, the splash in
// data/base/, a dimming overlay; and framed panels for menu screens.
#include "parts.h"

#include <cmath>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;
// The drawing code below also uses literal pixel positions, such as the well at (400, 372), so
// changing these sizes does not rescale the pictures.
constexpr int W = 800, H = 600;

// Darkens what is already on the canvas, so callers run it as their last drawing step. Nothing
// changes within 220 px of the centre, and full strength is reached at 560 px. A corner is 500 px
// away and gets about 82% of it: strength 0.55 gives an alpha near 0.45.
void vignette(cairo_t* cr, double strength)
{
    cairo_pattern_t* v = cairo_pattern_create_radial(W / 2.0, H / 2.0, 220, W / 2.0, H / 2.0, 560);
    addStop(v, 0, {0, 0, 0}, 0);
    addStop(v, 1, {0, 0, 0}, strength);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

// Covers the whole canvas, so it has to come before other drawing. horizon is a fraction of the
// height and should lie between 0.55 and 1 to keep the colour stops in order. Stars stay above 95%
// of it: 0.78 puts the lowest near y 445.
void nightSky(Canvas& c, uint64_t seed, double horizon)
{
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, H);
    addStop(sky, 0, palette::nightDeep());
    addStop(sky, 0.55, hex(0x2a1c5e));
    addStop(sky, horizon, hex(0x5a3a8a));
    addStop(sky, 1, hex(0x1a1238));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Stars and sparkles share one generator, so an extra draw in the star loop would shift the
    // values of what follows.
    Random rnd(seed);
    for (int i = 0; i < 170; ++i) {
        double x = rnd.range(0, W), y = rnd.range(0, H * horizon * 0.95);
        double r = rnd.range(0.4, 1.3);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 1, 1, rnd.range(0.8, 1.0), rnd.range(0.35, 0.95));
        cairo_fill(cr);
    }
    for (int i = 0; i < 9; ++i)
        sparkle(cr, rnd.range(20, W - 20), rnd.range(10, H * horizon * 0.7), rnd.range(3, 6), hex(0xe0e8ff), 0.8);
}

// Fills from a wavy ridge down to the bottom edge. The two sine weights add up to 1, so the ridge
// stays within amplitude of baseY: 470 and 40 keep it between y 430 and 510. The step of 8 divides
// W evenly, so the ridge ends exactly at the right edge.
void hills(cairo_t* cr, uint64_t seed, double baseY, double amplitude, Rgb top, Rgb bottom)
{
    Random rnd(seed);
    double p1 = rnd.range(0, 6), p2 = rnd.range(0, 6), f1 = rnd.range(0.006, 0.01), f2 = rnd.range(0.015, 0.025);
    cairo_move_to(cr, 0, H);
    for (int x = 0; x <= W; x += 8)
        cairo_line_to(cr, x, baseY - amplitude * (0.6 * std::sin(x * f1 + p1) + 0.4 * std::sin(x * f2 + p2)));
    cairo_line_to(cr, W, H);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseY - amplitude, 0, H);
    addStop(g, 0, top);
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// A gem resting in space with a halo.
void floatingGem(cairo_t* cr, GemId id, double x, double y, double r)
{
    glow(cr, x, y, r * 2.4, gemColour(id), 0.35);
    drawGem(cr, id, x, y, r);
}

// Paints shadow, body, gold rim, dark inner line, gloss and corner gems in that order. The rim is
// 5 px wide and centred on the edge, so it reaches 2.5 px outside the given rectangle; callers
// leave a margin for it and for the shadow. alpha affects the body alone, not the rim.
void framedPanel(Canvas& c, double x, double y, double w, double h, double alpha)
{
    cairo_t* cr = c.cr();
    softShadow(c, 0, 6, 12, 0.7, [&](cairo_t* ctx) {
        roundedRect(ctx, x, y, w, h, 16);
        cairo_fill(ctx);
    });
    roundedRect(cr, x, y, w, h, 16);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(g, 0, hex(0x3a2a7a), alpha);
    addStop(g, 1, hex(0x140e3a), alpha);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 5);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(rim, 0, palette::goldLight());
    addStop(rim, 0.5, palette::gold());
    addStop(rim, 1, palette::goldDark());
    cairo_set_source(cr, rim);
    cairo_stroke(cr);
    cairo_pattern_destroy(rim);
    // Inset by 6, this 1.5 px line leaves a gap of 2.75 px to the inner side of the rim.
    roundedRect(cr, x + 6, y + 6, w - 12, h - 12, 11);
    setColour(cr, hex(0x0a0620), 0.7);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Gloss along the top.
    roundedRect(cr, x + 8, y + 8, w - 16, 26, 10);
    cairo_pattern_t* gl = cairo_pattern_create_linear(0, y + 8, 0, y + 34);
    addStop(gl, 0, {1, 1, 1}, 0.16);
    addStop(gl, 1, {1, 1, 1}, 0);
    cairo_set_source(cr, gl);
    cairo_fill(cr);
    cairo_pattern_destroy(gl);
    for (double cx : {x + 14, x + w - 14})
        for (double cy : {y + 14, y + h - 14}) drawGem(cr, {0, 5}, cx, cy, 4.5);
}

// Builds the scene from back to front: sky, moon, wheel, two ridges, gems, then the darkened
// edges. Reordering the calls changes what hides what; the hills, for instance, must follow the
// wheel to bury its lower half.
void makeMenuBackground(Output& out)
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    nightSky(c, 11, 0.78);
    cairo_arc(cr, 650, 110, 46, 0, 2 * kPi);
    // The inner circle sits up and left of the moon's centre, which shifts the bright spot and
    // makes the disc look round.
    cairo_pattern_t* moon = cairo_pattern_create_radial(636, 96, 6, 650, 110, 46);
    addStop(moon, 0, hex(0xfffbe8));
    addStop(moon, 1, hex(0xd8d0f0));
    cairo_set_source(cr, moon);
    cairo_fill(cr);
    cairo_pattern_destroy(moon);
    glow(cr, 650, 110, 130, hex(0xb8a8ff), 0.35);
    // A great wheel standing behind the hills, half risen.
    Canvas wheel(W, H);
    drawRingArc(wheel.cr(), 560, 470, 200, 250, 0, 360, 24, hex(0x6a3a9a));
    drawRingArc(wheel.cr(), 560, 470, 140, 190, 0, 360, 16, hex(0x1d6f7a));
    // Both rings are faded together as one finished picture, which is why they were drawn on a
    // canvas of their own.
    c.paint(wheel, 0, 0, 0.55);
    // The far ridge stays between y 430 and 510 and the near one between 500 and 560, so the near
    // one must be painted second.
    hills(cr, 21, 470, 40, hex(0x2a1a5a), hex(0x120a30));
    hills(cr, 22, 530, 30, hex(0x1a1040), hex(0x0a0620));
    Random rnd(31);
    const GemId floating[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 0}, {0, 1}, {0, 5}};
    for (auto id : floating) floatingGem(cr, id, rnd.range(300, 780), rnd.range(150, 420), rnd.range(8, 14));
    vignette(cr, 0.55);
    out.save(c, "bg_menu.png");
}

// Paints the play board's fixed scenery: wall, well, trough and chute, plaques and gem heaps. The
// positions are literal pixels that have to agree with where the moving pieces are shown, so move
// related shapes together.
void makeGameBackground(Output& out)
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, 0, H);
    addStop(base, 0, hex(0x241a52));
    addStop(base, 1, hex(0x0e0a26));
    cairo_set_source(cr, base);
    cairo_paint(cr);
    cairo_pattern_destroy(base);
    // Stone blocks.
    Random rnd(41);
    for (int row = 0; row < 16; ++row)
        for (int col = -1; col < 11; ++col) {
            // Odd rows shift by half a block, as in brickwork. Starting at column -1 fills the gap
            // this leaves at the left edge: there bx is -40 and the block reaches x 40.
            double bx = col * 80 + (row % 2) * 40, by = row * 40;
            roundedRect(cr, bx + 2, by + 2, 76, 36, 4);
            setColour(cr, hex(0x3a2e74), rnd.range(0.12, 0.3));
            cairo_fill(cr);
        }
    // The well behind the wheels: centre (400, 372), a little wider than the
    // outer ring (radius 220). Its gold rim must end within radius 228, the
    // room below the centre, or the frame's bottom edge cuts it.
    softShadow(c, 0, 0, 14, 0.9, [](cairo_t* ctx) {
        cairo_arc(ctx, 400, 372, 231, 0, 2 * kPi);
        cairo_fill(ctx);
    });
    cairo_arc(cr, 400, 372, 226, 0, 2 * kPi);
    cairo_pattern_t* well = cairo_pattern_create_radial(400, 372, 40, 400, 372, 228);
    addStop(well, 0, hex(0x3a1e6a));
    addStop(well, 0.45, hex(0x1a0e3a));
    addStop(well, 1, hex(0x06040e));
    cairo_set_source(cr, well);
    cairo_fill(cr);
    cairo_pattern_destroy(well);
    glow(cr, 400, 372, 110, hex(0x7a4aff), 0.45);
    // This 3 px stroke covers radii 223 to 226 and the 1 px stroke after it 226 to 227. The rim
    // thus ends at y 599, just inside the picture.
    cairo_arc(cr, 400, 372, 224.5, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    setColour(cr, palette::gold());
    cairo_stroke(cr);
    cairo_arc(cr, 400, 372, 226.5, 0, 2 * kPi);
    cairo_set_line_width(cr, 1);
    setColour(cr, palette::goldDark());
    cairo_stroke(cr);

    // Preview trough along the top left: gems at y 9..33, x up to 247, and a
    // channel on to the chute above the top hole (gem top-left (388, 29)).
    auto channel = [&](double x, double y, double w, double h) {
        // A corner radius of half the height gives the trough fully round ends.
        roundedRect(cr, x, y, w, h, h / 2);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
        addStop(g, 0, hex(0x04020a));
        addStop(g, 0.6, hex(0x1a1238));
        addStop(g, 1, hex(0x3a2e6a));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 3);
        setColour(cr, palette::gold());
        cairo_stroke(cr);
    };
    softShadow(c, 0, 3, 6, 0.7, [](cairo_t* ctx) {
        roundedRect(ctx, -30, 3, 450, 36, 18);
        cairo_fill(ctx);
        roundedRect(ctx, 382, 3, 36, 156, 18);
        cairo_fill(ctx);
    });
    // Starting at x -30 pushes the trough's left end out of the picture, so it seems to come in
    // from outside.
    channel(-30, 4, 448, 34);
    channel(383, 4, 34, 150);
    // Must follow both channel calls: it paints over the gold rims where trough and chute cross.
    // The fill runs from x 386 to 414, inside the chute's own rim.
    roundedRect(cr, 386, 7, 28, 144, 14);  // open the joint between the two
    cairo_pattern_t* chute = cairo_pattern_create_linear(386, 0, 414, 0);
    addStop(chute, 0, hex(0x06040e));
    addStop(chute, 0.5, hex(0x2a1e54));
    addStop(chute, 1, hex(0x06040e));
    cairo_set_source(cr, chute);
    cairo_fill(cr);
    cairo_pattern_destroy(chute);
    // Removes the piece of the chute's left rim, around x 383, that would still close off the
    // trough.
    cairo_rectangle(cr, 380, 7, 8, 28);
    setColour(cr, hex(0x0e0a20));
    cairo_fill(cr);
    // Glass highlight on the chute and gold collars.
    cairo_rectangle(cr, 390, 38, 3, 110);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    for (double y : {60.0, 110.0}) {
        // At 40 px the collars are wider than the chute with its rim (381.5 to 418.5), so they
        // wrap around both sides.
        roundedRect(cr, 380, y, 40, 7, 3);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + 7);
        addStop(g, 0, palette::goldLight());
        addStop(g, 1, palette::goldDark());
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // Slots in the trough: one socket every 24 px ending at x 223.
    for (int i = 0; i < 11; ++i) {
        // 223 is the left edge of the last 24 px cell and 12 is half a cell, which gives the
        // centre. i = 0 lands at 235 and i = 10 at -5, where the picture's edge cuts the socket.
        double x = 223 - 24 * i + 12;
        cairo_arc(cr, x, 21, 10.5, 0, 2 * kPi);
        setColour(cr, hex(0x000000), 0.35);
        cairo_fill(cr);
    }

    // HUD plaques, left and right of the wheels (outside x 180..620).
    for (double x : {14.0, 634.0}) {
        softShadow(c, 0, 4, 8, 0.7, [&](cairo_t* ctx) {
            roundedRect(ctx, x, 56, 152, 250, 14);
            cairo_fill(ctx);
        });
        roundedRect(cr, x, 56, 152, 250, 14);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 56, 0, 306);
        addStop(g, 0, hex(0x2e2262));
        addStop(g, 1, hex(0x120c30));
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        cairo_set_line_width(cr, 3);
        setColour(cr, palette::gold());
        cairo_stroke(cr);
        // The two rules split the plaque into fields 80, 80 and 90 px high.
        for (double y : {136.0, 216.0}) {
            cairo_move_to(cr, x + 16, y);
            cairo_line_to(cr, x + 136, y);
            setColour(cr, palette::goldDark(), 0.7);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        drawGem(cr, {0, 5}, x + 76, 56, 6);
    }
    // A small heap of gems in each lower corner, two rows deep.
    Random heap(43);
    for (int side = 0; side < 2; ++side) {
        Canvas pile(W, H);
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 6 - row; ++i) {
                // The upper row has one gem fewer and starts 10 px further in, so its gems rest
                // between those below. The random shift of up to 2 px keeps the heap from looking
                // like a grid.
                double gx = (side ? 670 : 30) + i * 20 + row * 10 + heap.range(-2, 2);
                double gy = 584 - row * 14 + heap.range(-2, 2);
                drawGem(pile.cr(), {0, 1 + heap.below(5)}, gx, gy, 10);
            }
        // The pile's own alpha serves as the mask, giving the heap one joint shadow. It has to be
        // laid before the pile is painted on top.
        softShadow(c, 0, 3, 4, 0.7, [&](cairo_t* ctx) { cairo_mask_surface(ctx, pile.surface(), 0, 0); });
        c.paint(pile, 0, 0);
    }
    vignette(cr, 0.45);
    out.save(c, "bg_game.png");
}

// Layers table, parchment, cells and compass. Cell (gx, gy) has its corner at (100 + 40 gx, 80 +
// 40 gy), and the sheet reaches 22 px beyond the grid on each side.
void makeMazeBackground(Output& out)
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // Dark wooden table.
    cairo_pattern_t* wood = cairo_pattern_create_linear(0, 0, W, H);
    addStop(wood, 0, hex(0x4a2a18));
    addStop(wood, 1, hex(0x24120a));
    cairo_set_source(cr, wood);
    cairo_paint(cr);
    cairo_pattern_destroy(wood);
    Random rnd(51);
    for (int i = 0; i < 60; ++i) {
        double y = rnd.range(0, H), a = rnd.range(2, 7), f = rnd.range(0.004, 0.012), p = rnd.range(0, 6);
        cairo_move_to(cr, 0, y);
        for (int x = 0; x <= W; x += 10) cairo_line_to(cr, x, y + a * std::sin(x * f + p));
        setColour(cr, rnd.uniform() < 0.5 ? hex(0x6a4026) : hex(0x1a0a04), rnd.range(0.15, 0.4));
        cairo_set_line_width(cr, rnd.range(0.8, 2.4));
        cairo_stroke(cr);
    }
    // Parchment under the 15 x 11 grid at (100, 80)-(700, 520).
    auto sheet = [](cairo_t* ctx) {
        // The generator is created anew on each call, so the shadow and the sheet get the same
        // ragged edge. One shared between the calls would give them different outlines.
        Random edge(52);
        cairo_move_to(ctx, 78, 58);
        for (int x = 78; x <= 722; x += 23) cairo_line_to(ctx, x, 58 + edge.range(-2, 2));
        for (int y = 58; y <= 542; y += 23) cairo_line_to(ctx, 722 + edge.range(-2, 2), y);
        for (int x = 722; x >= 78; x -= 23) cairo_line_to(ctx, x, 542 + edge.range(-2, 2));
        for (int y = 542; y >= 58; y -= 23) cairo_line_to(ctx, 78 + edge.range(-2, 2), y);
        cairo_close_path(ctx);
    };
    softShadow(c, 4, 8, 14, 0.8, [&](cairo_t* ctx) {
        sheet(ctx);
        cairo_fill(ctx);
    });
    sheet(cr);
    cairo_pattern_t* paper = cairo_pattern_create_radial(400, 300, 80, 400, 300, 440);
    addStop(paper, 0, hex(0xf6e8c4));
    addStop(paper, 0.7, hex(0xe2c890));
    addStop(paper, 1, hex(0xa8804a));
    cairo_set_source(cr, paper);
    cairo_fill(cr);
    cairo_pattern_destroy(paper);
    for (int i = 0; i < 40; ++i) {  // stains
        glow(cr, rnd.range(90, 710), rnd.range(70, 530), rnd.range(10, 40), hex(0xb08850), rnd.range(0.05, 0.15));
    }
    // Grid cells.
    for (int gx = 0; gx < 15; ++gx)
        for (int gy = 0; gy < 11; ++gy) {
            // Each 36 px square is centred in its 40 px cell, leaving 4 px between neighbours.
            roundedRect(cr, 100 + 40 * gx + 2, 80 + 40 * gy + 2, 36, 36, 5);
            setColour(cr, palette::ink(), 0.09);
            cairo_fill_preserve(cr);
            setColour(cr, palette::ink(), 0.18);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    cairo_rectangle(cr, 96, 76, 608, 448);
    setColour(cr, palette::ink(), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The start cell (7, 0) glows faintly.
    glow(cr, 400, 100, 34, hex(0xfff4a0), 0.6);
    // Compass rose in the lower right corner of the table.
    double cx = 752, cy = 556;
    for (int i = 0; i < 8; ++i) {
        // Even steps give the four long points and odd steps the four short ones between them.
        double a = i * 45, len = i % 2 ? 16 : 28;
        auto tip = polar(cx, cy, len, a), l = polar(cx, cy, 6, a - 45), r = polar(cx, cy, 6, a + 45);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, l.first, l.second);
        cairo_line_to(cr, tip.first, tip.second);
        cairo_close_path(cr);
        // Each point is two triangles sharing the line from centre to tip, one light and one dark,
        // which makes it look folded.
        setColour(cr, palette::goldLight());
        cairo_fill(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, r.first, r.second);
        cairo_line_to(cr, tip.first, tip.second);
        cairo_close_path(cr);
        setColour(cr, palette::goldDark());
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, 3, 0, 2 * kPi);
    setColour(cr, hex(0xd42020));
    cairo_fill(cr);
    vignette(cr, 0.35);
    out.save(c, "bg_maze.png");
}

// Draws the title picture: a wheel of three rings with gems, and the name across it. The rings
// touch at radii 150 and 190, and the gems sit at the middle radii 210, 170 and 130.
void makeSplash(Output& out)
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    nightSky(c, 61, 0.8);
    glow(cr, 400, 300, 320, hex(0x7a5aff), 0.35);
    Canvas rings(W, H);
    drawRingArc(rings.cr(), 400, 300, 190, 230, 0, 360, 40, hex(0x8a4a1e));
    drawRingArc(rings.cr(), 400, 300, 150, 190, 0, 360, 20, hex(0x1d6f7a));
    drawRingArc(rings.cr(), 400, 300, 110, 150, 0, 360, 20, hex(0x5a3590));
    Random rnd(62);
    for (int i = 0; i < 40; ++i)
        if (rnd.uniform() < 0.55) {
            auto p = polar(400, 300, 210, i * 9);
            drawGem(rings.cr(), {0, 1 + rnd.below(5)}, p.first, p.second, 10.5);
        }
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < 20; ++i)
            if (rnd.uniform() < 0.5) {
                auto p = polar(400, 300, ring ? 130 : 170, i * 18);
                drawGem(rings.cr(), {0, 1 + rnd.below(5)}, p.first, p.second, 10.5);
            }
    softShadow(c, 0, 8, 12, 0.8, [&](cairo_t* ctx) {
        cairo_arc(ctx, 400, 300, 230, 0, 2 * kPi);
        cairo_new_sub_path(ctx);
        // Traced the other way round, the inner circle cancels the outer one, so the shadow is a
        // ring of radii 110 to 230 like the wheel and the open middle gets no fill.
        cairo_arc_negative(ctx, 400, 300, 110, 2 * kPi, 0);
        cairo_fill(ctx);
    });
    c.paint(rings, 0, 0);
    hills(cr, 63, 560, 24, hex(0x1a1040), hex(0x0a0620));
    // The name across the wheel.
    cairo_save(cr);
    cairo_translate(cr, 400, 300);
    // Squashes the round glow into a band about 330 px to each side and 99 px up and down, a dark
    // ground for the letters. The restore below must come before the title, or the text would be
    // flattened as well.
    cairo_scale(cr, 1, 0.3);
    glow(cr, 0, 0, 330, hex(0x0a0620), 0.85);
    cairo_restore(cr);
    drawTitleText(c, fonts().serifBold, 110, "Wendrath", 400, 338, hex(0xffe890), hex(0xc07a18), hex(0x2a1208), 5);
    sparkle(cr, 618, 250, 16, hex(0xffffff), 0.95);
    sparkle(cr, 190, 340, 11, hex(0xffffff), 0.85);
    vignette(cr, 0.6);
    // Goes to the base folder instead of the default gfx. The name must still differ from those
    // saved under gfx, because Output checks the bare name.
    out.save(c, "splash.png", "base");
}

// Paints nothing opaque, so the screen beneath shows through. The even alpha of 0.55 rises to
// about 0.68 in the corners once the vignette is added.
void makeShade(Output& out)
{
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    cairo_set_source_rgba(cr, 0.02, 0.0, 0.08, 0.55);
    cairo_paint(cr);
    vignette(cr, 0.35);
    out.save(c, "bg_shade.png");
}

void makePanels(Output& out)
{
    struct PanelSpec {
        const char* file;
        int w, h;
    };
    const PanelSpec panels[] = {
        {"panel_small.png", 360, 260}, {"panel_medium.png", 460, 340}, {"panel_large.png", 560, 420}};
    for (auto& p : panels) {
        // The panel sits at (12, 10), leaving 12 px at the sides, 10 above and 20 below, where the
        // shadow falls. The 360 x 260 panel therefore becomes a 384 x 290 picture, and whoever
        // places it has to allow for that offset.
        Canvas c(p.w + 24, p.h + 30);
        framedPanel(c, 12, 10, p.w, p.h, 0.96);
        out.save(c, p.file);
    }
    {  // Comic frame: the 400x300 vignette sits at (20, 20) inside it, room for a button below.
        Canvas c(440, 380);
        framedPanel(c, 4, 4, 432, 368, 0.98);
        cairo_t* cr = c.cr();
        // The gold rectangle and the dark one on top leave a 3 px gold edge and then 1 px of dark
        // around the picture area, x 20 to 420 and y 20 to 320. Below the gold, 48 px of panel
        // remain.
        cairo_rectangle(c.cr(), 16, 16, 408, 308);
        setColour(cr, palette::goldDark());
        cairo_fill(cr);
        cairo_rectangle(c.cr(), 19, 19, 402, 302);
        setColour(cr, hex(0x0a0620));
        cairo_fill(cr);
        out.save(c, "panel_comic.png");
    }
}

}  // namespace

// Saves still pictures and adds no animations, hence the unnamed parameter. The painters share no
// state apart from out, so their order just sets the order of its lists. A second run on the same
// Output throws at the first picture, as its name is already taken.
void makeScreens(Output& out, AnimFiles&)
{
    makeMenuBackground(out);
    makeGameBackground(out);
    makeMazeBackground(out);
    makeSplash(out);
    makeShade(out);
    makePanels(out);
}

}  // namespace gfx
