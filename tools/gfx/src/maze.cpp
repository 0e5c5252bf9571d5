// The maze: tile backs and faces (40x40, one frame per sequence of the
// "tile" animation), the blank cover "tile_empty.bmp", and the maze board
// background whose cells line up with the 40 px grid from (100, 80).
#include "parts.h"

#include <cmath>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Draws the body shared by the face-down and face-up tiles, from the shadow upwards; symbols go on
// top afterwards. With its rim the tile spans about 0.7 to 39.3, so the outline is not clipped by
// the 40 px canvas.
void tileBase(Canvas& c, Rgb top, Rgb bottom, Rgb rim)
{
    cairo_t* cr = c.cr();
    softShadow(c, 0, 1, 2, 0.5, [](cairo_t* ctx) {
        roundedRect(ctx, 2, 2, 36, 36, 5);
        cairo_fill(ctx);
    });
    roundedRect(cr, 1.5, 1.5, 37, 37, 5.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, 39);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rim);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    // Bevel: light upper-left edge, dark lower-right.
    roundedRect(cr, 3.5, 3.5, 33, 33, 4);
    cairo_set_line_width(cr, 1.2);
    // One stroke makes the whole bevel: the gradient runs along the diagonal, from white at the
    // upper left through almost nothing to black at the lower right.
    cairo_pattern_t* b = cairo_pattern_create_linear(3, 3, 37, 37);
    addStop(b, 0, {1, 1, 1}, 0.55);
    addStop(b, 0.5, {1, 1, 1}, 0.05);
    addStop(b, 1, {0, 0, 0}, 0.35);
    cairo_set_source(cr, b);
    cairo_stroke(cr);
    cairo_pattern_destroy(b);
}

void faceBase(Canvas& c) { tileBase(c, hex(0xfbf0d2), hex(0xdcc08a), hex(0x7a5426)); }

void pips(cairo_t* cr, int n, Rgb colour)
{
    // Centres the row on x = 20: one pip sits at 20, four at 11, 17, 23 and 29. With its outline a
    // pip is 5 px wide, so a gap of 1 px remains.
    double spacing = 6, x0 = 20 - (n - 1) * spacing / 2;
    for (int i = 0; i < n; ++i) {
        cairo_arc(cr, x0 + i * spacing, 33, 2.1, 0, 2 * kPi);
        setColour(cr, colour);
        cairo_fill_preserve(cr);
        setColour(cr, darken(colour, 0.6));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

// One difficulty tile. `sequence` names both the frame and the sequence that shows it, and `level`
// is the number of pips.
struct GameFace {
    const char* file;
    const char* sequence;
    GemId gem;
    int level;
};

}  // namespace

void makeMaze(Output& out, AnimFiles& anims)
{
    Anim tile(out, "tile");

    {  // Face down: dark enamel with a gold wheel rune.
        Canvas c(40, 40);
        tileBase(c, hex(0x5a4aa8), hex(0x2a1f60), hex(0x140e34));
        cairo_t* cr = c.cr();
        cairo_arc(cr, 20, 20, 9, 0, 2 * kPi);
        setColour(cr, palette::gold(), 0.8);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (int i = 0; i < 8; ++i) {
            // Eight studs, 45 degrees apart, sit on the ring drawn above; they share its centre
            // and radius of 9 and must change with it.
            auto p = polar(20, 20, 9, i * 45);
            cairo_arc(cr, p.first, p.second, 1.6, 0, 2 * kPi);
            setColour(cr, palette::goldLight());
            cairo_fill(cr);
        }
        cairo_arc(cr, 20, 20, 3, 0, 2 * kPi);
        setColour(cr, palette::gold(), 0.9);
        cairo_fill(cr);
        out.save(c, "tile_back.png");
        tile.frame("back", "tile_back.png");
    }
    const GameFace faces[] = {{"tile_easy.png", "game_Easy", {0, 2}, 1},
                              {"tile_normal.png", "game_Normal", {0, 1}, 2},
                              {"tile_hard.png", "game_Hard", {0, 3}, 3},
                              {"tile_extreme.png", "game_Extreme", {0, 5}, 4}};
    for (auto& f : faces) {
        Canvas c(40, 40);
        faceBase(c);
        cairo_t* cr = c.cr();
        // A little ring with its gem: "play a game here"; pips tell the difficulty.
        cairo_arc(cr, 20, 17, 11, 0, 2 * kPi);
        setColour(cr, hex(0x8a5a2a), 0.85);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawGem(cr, f.gem, 20, 17, 8.5);
        // The highest level has red pips instead of gold. The row starts at about y = 30.5, just
        // under the ring, which ends at 29.5.
        pips(cr, f.level, f.level == 4 ? hex(0xff4a3a) : palette::gold());
        out.save(c, f.file);
        tile.frame(f.sequence, f.file);
    }
    {
        Canvas c(40, 40);
        faceBase(c);
        drawBook(c.cr(), 20, 21, 30);
        out.save(c, "tile_comic.png");
        tile.frame("comic", "tile_comic.png");
    }
    {
        Canvas c(40, 40);
        faceBase(c);
        drawMapScroll(c.cr(), 20, 20, 30);
        out.save(c, "tile_map.png");
        tile.frame("map", "tile_map.png");
    }
    {
        Canvas c(40, 40);
        tileBase(c, hex(0xfff2b0), hex(0xe8b848), hex(0x7a4a10));
        glow(c.cr(), 20, 20, 18, hex(0xffffff), 0.6);
        drawChest(c.cr(), 20, 20, 30, false);
        out.save(c, "tile_treasure.png");
        tile.frame("treasure", "tile_treasure.png");
    }
    {  // The cover laid over a tile while it unlocks: a bright blank tile, opaque.
        Canvas c(40, 40);
        cairo_t* cr = c.cr();
        // The outer radius of 30 exceeds the 28.3 px from centre to corner, so the shading still
        // changes right into the corners.
        cairo_pattern_t* p = cairo_pattern_create_radial(20, 18, 2, 20, 20, 30);
        addStop(p, 0, hex(0xffffff));
        addStop(p, 0.6, hex(0xfff4d0));
        addStop(p, 1, hex(0xf0d890));
        cairo_set_source(cr, p);
        // Paints the whole canvas, with no rounded corners or shadow, so no pixel is left
        // transparent. The picture is saved on its own and gets no frame in the tile animation.
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 0.5, 0.5, 39, 39);
        setColour(cr, hex(0xe0c070));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        out.save(c, "tile_empty.bmp");
    }

    // `idle` is the face-down side; a tile shows its face when switched to the sequence of that
    // name.
    tile.still("idle", "back");
    for (auto& f : faces) tile.still(f.sequence, f.sequence);
    tile.still("comic", "comic");
    tile.still("map", "map");
    tile.still("treasure", "treasure");
    // Added once all frames and sequences are in place.
    anims["tiles.anim.xml"].push_back(tile);
}

}  // namespace gfx
