/*
 * Builds cairo paths and paints them with gradients and strokes to make gems, coins, arrows, ring
 * pieces and lettering. drawGem picks an outline or orb by kind and hands it to facetedBody or
 * orb, then adds highlights through sparkle, which itself calls glow. Two angle conventions meet
 * here: regular and starPath turn clockwise from straight up, while polar, curvedArrow and
 * drawRingArc turn counter-clockwise. drawGem, drawCoin, drawPointer and drawRingArc save and
 * restore the cairo state, but the smaller helpers leave their source, line width, cap or join set
 * on the context. The font paths are the one piece of changeable state kept between calls.
 */
#include "art.h"

#include <cmath>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }
// Cairo's angle (radians, clockwise from +x) of our angle (degrees,
// counter-clockwise from straight up).
double cairoAngle(double a) { return rad(-90.0 - a); }

using Points = std::vector<std::pair<double, double>>;

// Points run clockwise on screen, starting rotationDeg from straight up. With n = 16 and a
// rotation of 11.25, half the 22.5 degree step, two corners sit evenly either side of the top, so
// a flat edge faces up rather than a point.
Points regular(double cx, double cy, double r, int n, double rotationDeg)
{
    Points p;
    for (int i = 0; i < n; ++i) {
        double a = rad(rotationDeg + 360.0 * i / n);
        p.emplace_back(cx + r * std::sin(a), cy - r * std::cos(a));
    }
    return p;
}

// Splits every edge in two so that simple outlines get more facets.
Points subdivide(const Points& in)
{
    // The new points lie on the existing edges, so the silhouette is unchanged and only the point
    // count doubles. The modulo joins the last point back to the first; an empty input skips the
    // loop and gives an empty result.
    Points out;
    for (size_t i = 0; i < in.size(); ++i) {
        auto a = in[i], b = in[(i + 1) % in.size()];
        out.push_back(a);
        out.emplace_back((a.first + b.first) / 2, (a.second + b.second) / 2);
    }
    return out;
}

// Needs at least one point, because p[0] is read unconditionally. It adds to the current path
// without clearing it, so callers must fill or stroke before starting the next shape.
void polygon(cairo_t* cr, const Points& p)
{
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].first, p[i].second);
    cairo_close_path(cr);
}

// Walks the six edges of the RGB colour wheel, with h = 0 and h = 1 both red. For h = 0.27 the
// scaled value is 1.62, so case 1 applies with f = 0.62 and gives {0.38, 1, 0}. The default branch
// is the last sixth, from magenta back to red.
Rgb hue(double h)
{
    h = std::fmod(h, 1.0) * 6.0;
    double f = h - std::floor(h);
    switch (static_cast<int>(h)) {
    case 0: return {1, f, 0};
    case 1: return {1 - f, 1, 0};
    case 2: return {0, 1, f};
    case 3: return {0, 1 - f, 1};
    case 4: return {f, 0, 1};
    default: return {1, 0, 1 - f};
    }
}

// Holds two empty strings until setFonts is called. fonts() hands out a reference to this object,
// so a later setFonts also changes what earlier callers see through that reference.
Fonts g_fonts;
}  // namespace

const Fonts& fonts() { return g_fonts; }
void setFonts(const Fonts& f) { g_fonts = f; }

const std::vector<GemInfo>& gems()
{
    // Built on the first call and kept for the life of the program, so references and pointers
    // into it stay valid. Kinds 1 to 4 are stored with colour 0, which lookups by id have to
    // match.
    static const std::vector<GemInfo> table = {
        {{0, 1}, "gem_blue.tga", "01", 0x2f7bff},     {{0, 2}, "gem_green.tga", "02", 0x1fc25a},
        {{0, 3}, "gem_yellow.tga", "03", 0xffc61a},   {{0, 4}, "gem_pink.tga", "04", 0xff5fc8},
        {{0, 5}, "gem_red.tga", "05", 0xe8202a},      {{1, 0}, "gem_rainbow.tga", "10", 0xb070ff},
        {{2, 0}, "gem_hexp.tga", "20", 0xff8a1a},     {{3, 0}, "gem_slowdown.tga", "30", 0x38c8f0},
        {{4, 0}, "gem_randspin.tga", "40", 0xc040e0},
    };
    return table;
}

Rgb gemColour(GemId id)
{
    // Both fields must match. The pair {1, 0} finds its entry, but {1, 1}, which GemId's default
    // colour would produce, does not and falls through to white.
    for (auto& g : gems())
        if (g.id.kind == id.kind && g.id.colour == id.colour) return hex(g.colour);
    return hex(0xffffff);
}

std::pair<double, double> polar(double cx, double cy, double r, double a)
{
    // Both terms are subtracted because y grows downwards and angles run counter-clockwise: a = 0
    // gives (cx, cy - r) and a = 90 gives (cx - r, cy), the point on the left.
    return {cx - r * std::sin(rad(a)), cy - r * std::cos(rad(a))};
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // A radius above half the shorter side would make the corner arcs overlap. A 10 by 4 box asked
    // for radius 5 gets 2 and ends up with semicircular ends.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new subpath, cairo would draw a line from any existing current point to the first
    // corner. The straight sides need no calls of their own, since cairo_arc joins each arc to the
    // end of the previous one.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void drawCheckBoxFrame(cairo_t* cr, double x, double y, double size, double r, double rimWidth)
{
    roundedRect(cr, x, y, size, size, r);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + size);
    addStop(p, 0, hex(0x0e0a26));
    addStop(p, 1, hex(0x3a2e74));
    cairo_set_source(cr, p);
    // The path is kept so that the rim follows the same outline. The stroke is centred on that
    // outline, so half of rimWidth falls outside the size by size square.
    cairo_fill_preserve(cr);
    // cairo_set_source took its own reference to the pattern, so dropping ours here does not
    // affect the drawing. The other gradients in this code follow the same create, set and destroy
    // sequence.
    cairo_pattern_destroy(p);
    setColour(cr, palette::gold());
    cairo_set_line_width(cr, rimWidth);
    cairo_stroke(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, double rotation)
{
    // Ten corners 36 degrees apart alternate between the outer and inner radius, starting with an
    // outer tip, which points straight up when rotation is 0. Only the path is made; the caller
    // fills or strokes it.
    for (int i = 0; i < 10; ++i) {
        double r = (i % 2) ? inner : outer;
        double a = rad(rotation + i * 36.0);
        double x = cx + r * std::sin(a), y = cy - r * std::cos(a);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void glow(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(p, 0, colour, alpha);
    // Less than half the alpha is left at 40 percent of the radius, so the light gathers in the
    // middle and fades to nothing at the rim without a visible edge.
    addStop(p, 0.4, colour, alpha * 0.45);
    addStop(p, 1, colour, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha)
{
    // The glow goes down first so the star lies on top of it. Its fill also clears the path,
    // leaving the star to start afresh.
    glow(cr, cx, cy, r * 0.9, colour, alpha * 0.7);
    double w = r * 0.18;
    cairo_move_to(cr, cx, cy - r);
    // Both control points of each curve coincide close to the centre, which pulls the side inwards
    // and leaves four thin tips at distance r.
    cairo_curve_to(cr, cx + w, cy - w, cx + w, cy - w, cx + r, cy);
    cairo_curve_to(cr, cx + w, cy + w, cx + w, cy + w, cx, cy + r);
    cairo_curve_to(cr, cx - w, cy + w, cx - w, cy + w, cx - r, cy);
    cairo_curve_to(cr, cx - w, cy - w, cx - w, cy - w, cx, cy - r);
    cairo_close_path(cr);
    setColour(cr, lighten(colour, 0.45), alpha);
    cairo_fill(cr);
}

// The outline must not be empty, and neither may facetColours when it is given, because its size
// is used as a divisor. If there are fewer colours than edges, the colours repeat.
void facetedBody(cairo_t* cr, const Points& outline, double cx, double cy, Rgb base,
                 const std::vector<Rgb>* facetColours)
{
    double radius = 0;
    for (auto& p : outline) radius = std::max(radius, std::hypot(p.first - cx, p.second - cy));
    // Line thickness follows the gem's size, with a floor of 0.6 so that outlines remain visible
    // on small ones: radius 22 gives 2, while anything under 6.6 gets the floor.
    double line = std::max(0.6, radius / 11.0);
    // Table: the outline shrunk towards a point a little above the centre.
    double tx = cx - radius * 0.05, ty = cy - radius * 0.08;
    // table[i] is the shrunken image of outline[i]. The facet loop relies on this matching order
    // to build each quad from edge i to j and the table edge inside it.
    Points table;
    for (auto& p : outline) table.emplace_back(tx + (p.first - tx) * 0.52, ty + (p.second - ty) * 0.52);

    polygon(cr, outline);
    // A dark undercoat beneath the facets keeps the background from showing through the
    // antialiased seams where neighbours meet.
    setColour(cr, darken(base, 0.45));
    cairo_fill(cr);

    const double lx = -0.55, ly = -0.83;  // light from the upper left
    for (size_t i = 0; i < outline.size(); ++i) {
        size_t j = (i + 1) % outline.size();
        double mx = (outline[i].first + outline[j].first) / 2 - cx;
        double my = (outline[i].second + outline[j].second) / 2 - cy;
        double len = std::hypot(mx, my);
        // This is close to the cosine between the light and the direction from the centre to the
        // middle of the edge. Facets towards the upper left approach 1 and are lightened by up to
        // about 0.62; those opposite approach -1 and are darkened by up to about 0.55. The length
        // check avoids dividing by zero when an edge's midpoint falls on the centre.
        double s = len > 0 ? (mx * lx + my * ly) / len : 0;
        Rgb c = facetColours ? (*facetColours)[i % facetColours->size()] : base;
        Rgb shade = s > 0 ? lighten(c, 0.62 * s) : darken(c, -0.55 * s);
        cairo_move_to(cr, outline[i].first, outline[i].second);
        cairo_line_to(cr, outline[j].first, outline[j].second);
        cairo_line_to(cr, table[j].first, table[j].second);
        cairo_line_to(cr, table[i].first, table[i].second);
        cairo_close_path(cr);
        setColour(cr, shade);
        cairo_fill_preserve(cr);
        setColour(cr, darken(c, 0.25), 0.35);
        cairo_set_line_width(cr, line * 0.4);
        cairo_stroke(cr);
    }

    polygon(cr, table);
    cairo_pattern_t* g =
        cairo_pattern_create_linear(tx - radius * 0.5, ty - radius * 0.5, tx + radius * 0.5, ty + radius * 0.5);
    // With separate facet colours the table turns near white instead of taking the base colour;
    // base then serves only for the undercoat and the outer line.
    Rgb tableBase = facetColours ? hex(0xfaf4ff) : base;
    addStop(g, 0, lighten(tableBase, 0.55));
    addStop(g, 0.55, lighten(tableBase, 0.12));
    addStop(g, 1, darken(tableBase, 0.1));
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);

    polygon(cr, outline);
    setColour(cr, darken(base, 0.6), 0.9);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);

    // Specular glints.
    cairo_save(cr);
    cairo_translate(cr, tx - radius * 0.2, ty - radius * 0.2);
    cairo_scale(cr, radius * 0.22, radius * 0.13);
    cairo_rotate(cr, -0.6);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    // The path survives cairo_restore, so the ellipse keeps its shape while the scaling used to
    // build it is gone before the fill.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
}

namespace {

void orb(cairo_t* cr, double cx, double cy, double r, Rgb light, Rgb dark)
{
    // The inner circle sits up and to the left of the centre, which places the bright spot there
    // and makes the flat disc read as a ball.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r);
    addStop(p, 0, lighten(light, 0.5));
    addStop(p, 0.35, light);
    addStop(p, 1, dark);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, darken(dark, 0.5), 0.95);
    cairo_set_line_width(cr, std::max(0.6, r / 10.0));
    cairo_stroke(cr);
    // Rim light at the bottom right and a glint at the top left.
    cairo_arc(cr, cx, cy, r * 0.86, rad(10), rad(80));
    setColour(cr, lighten(light, 0.3), 0.45);
    cairo_set_line_width(cr, r * 0.1);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.38, cy - r * 0.45);
    // Rotating before scaling tilts the axes of the glint's ellipse.
    cairo_rotate(cr, -0.7);
    cairo_scale(cr, r * 0.3, r * 0.16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

}  // namespace

void curvedArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1, double width, Rgb colour)
{
    // Shaft along the circle, head at a1 pointing along the direction of travel.
    double dir = a1 > a0 ? 1.0 : -1.0;
    // Turns the head's length along the circle, 1.6 widths, into degrees. With r = 0.55 and width
    // = 0.16 that is about 26.7, so an arrow from 20 to 160 has its shaft end near 133.3. The span
    // from a0 to a1 must exceed this, or cairo wraps the angle and draws the shaft almost all the
    // way round.
    double headDeg = (width * 1.6 / r) * 180.0 / kPi;
    double shaftEnd = a1 - dir * headDeg;
    cairo_new_path(cr);
    // Growing angles here mean shrinking cairo angles, so counter-clockwise travel needs the
    // negative arc; the other call would take the long way round.
    if (dir > 0) cairo_arc_negative(cr, cx, cy, r, cairoAngle(a0), cairoAngle(shaftEnd));
    else cairo_arc(cr, cx, cy, r, cairoAngle(a0), cairoAngle(shaftEnd));
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, colour);
    cairo_stroke(cr);
    auto tip = polar(cx, cy, r, a1);
    // The head's base spans 1.1 widths either side of the circle at the shaft's end, which hides
    // the round cap there.
    auto inner = polar(cx, cy, r - width * 1.1, shaftEnd);
    auto outer = polar(cx, cy, r + width * 1.1, shaftEnd);
    cairo_move_to(cr, tip.first, tip.second);
    cairo_line_to(cr, inner.first, inner.second);
    cairo_line_to(cr, outer.first, outer.second);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void drawGem(cairo_t* cr, GemId id, double cx, double cy, double r)
{
    cairo_save(cr);
    Rgb c = gemColour(id);
    // The main colour is used only for kind 0; the other kinds have their own colours written into
    // their branches.
    if (id.kind == 0) {
        Points outline;
        switch (id.colour) {
        case 1:  // sapphire: round brilliant
            outline = regular(cx, cy, r, 16, 11.25);
            break;
        case 2: {  // emerald: octagonal step cut
            double h = r * 0.95, k = r * 0.42;
            outline = {{cx - h + k, cy - h}, {cx + h - k, cy - h}, {cx + h, cy - h + k}, {cx + h, cy + h - k},
                       {cx + h - k, cy + h}, {cx - h + k, cy + h}, {cx - h, cy + h - k}, {cx - h, cy - h + k}};
            outline = subdivide(outline);
            break;
        }
        case 3:  // topaz: lozenge
            // Two rounds of splitting turn the 4 corners into 16 facets; the emerald gets the same
            // number from 8 corners and one round.
            outline = subdivide(
                subdivide({{cx, cy - r * 1.05}, {cx + r * 0.92, cy}, {cx, cy + r * 1.05}, {cx - r * 0.92, cy}}));
            break;
        case 4: {  // rose quartz: heart
            for (int i = 0; i < 24; ++i) {
                double t = 2 * kPi * i / 24;
                double x = 16 * std::pow(std::sin(t), 3);
                // The curve's formula has y pointing up, hence the leading minus. x reaches 16 at
                // i = 6, so dividing by 16.5 makes the heart slightly narrower than 2 * r.
                double y = -(13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t));
                outline.emplace_back(cx + x * r / 16.5, cy + (y + 2.5) * r / 16.5);
            }
            break;
        }
        // Colour 5 lands here along with any value outside 1 to 4; one missing from the table is
        // drawn as a white hexagon.
        default:  // ruby: hexagon
            outline = subdivide(regular(cx, cy, r * 1.02, 6, 0));
            break;
        }
        facetedBody(cr, outline, cx, cy, c);
        sparkle(cr, cx + r * 0.35, cy - r * 0.45, r * 0.32, {1, 1, 1}, 0.9);
    } else if (id.kind == 1) {  // rainbow
        Points outline = regular(cx, cy, r, 16, 11.25);
        std::vector<Rgb> colours;
        colours.reserve(16);
        // One colour per outline edge, so the count of 16 must stay in step with the polygon
        // above. The offset of 0.02 still keeps the last hue, 0.9575, below 1.
        for (int i = 0; i < 16; ++i) colours.push_back(mix(hue(i / 16.0 + 0.02), {1, 1, 1}, 0.1));
        facetedBody(cr, outline, cx, cy, hex(0x9a7ad8), &colours);
        sparkle(cr, cx + r * 0.35, cy - r * 0.45, r * 0.36, {1, 1, 1}, 0.95);
    } else if (id.kind == 2) {  // bomb
        // The ball is smaller than r and moved down and left to leave room for the fuse, whose end
        // comes out about 0.88 r right of and 0.96 r above the gem's centre.
        double br = r * 0.8, bx = cx - r * 0.1, by = cy + r * 0.14;
        // Cap and fuse first; the ball covers their lower ends.
        cairo_save(cr);
        cairo_translate(cr, bx + br * 0.62, by - br * 0.62);
        cairo_rotate(cr, rad(45));
        cairo_rectangle(cr, -br * 0.28, -br * 0.28, br * 0.56, br * 0.42);
        // The gradient is set while the rotation is active, so its metallic bands run across the
        // tilted cap.
        cairo_pattern_t* m = cairo_pattern_create_linear(-br * 0.28, 0, br * 0.28, 0);
        addStop(m, 0, hex(0x6a6a78));
        addStop(m, 0.4, hex(0xd8d8e8));
        addStop(m, 1, hex(0x4a4a58));
        cairo_set_source(cr, m);
        cairo_fill(cr);
        cairo_pattern_destroy(m);
        cairo_restore(cr);
        cairo_move_to(cr, bx + br * 0.8, by - br * 0.8);
        cairo_curve_to(cr, bx + br * 0.95, by - br * 1.2, bx + br * 1.25, by - br * 1.05, bx + br * 1.22,
                       by - br * 1.38);
        cairo_set_line_width(cr, std::max(1.0, r * 0.12));
        setColour(cr, hex(0x8a6a3a));
        cairo_stroke(cr);
        orb(cr, bx, by, br, hex(0x5a5f86), hex(0x101022));
        // Repeats the end point of the fuse curve; change both together or the spark comes away
        // from the fuse.
        double sx = bx + br * 1.22, sy = by - br * 1.38;
        glow(cr, sx, sy, r * 0.55, hex(0xff9a20), 0.9);
        sparkle(cr, sx, sy, r * 0.42, hex(0xffe070), 1.0);
    } else if (id.kind == 3) {  // slowdown: clock orb
        orb(cr, cx, cy, r * 0.96, hex(0x7fe4ff), hex(0x0d5f9a));
        double fr = r * 0.58;
        cairo_arc(cr, cx, cy + r * 0.03, fr, 0, 2 * kPi);
        setColour(cr, hex(0xf8fcff), 0.95);
        cairo_fill_preserve(cr);
        setColour(cr, hex(0x0d4f7a));
        cairo_set_line_width(cr, std::max(0.7, r * 0.08));
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            // The four hour marks sit a quarter turn apart at 78 percent of the face radius and
            // reuse the dark blue set for the face's rim.
            auto a = polar(cx, cy + r * 0.03, fr * 0.78, i * 90);
            cairo_arc(cr, a.first, a.second, r * 0.06, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, std::max(0.8, r * 0.1));
        // Angles run counter-clockwise, so the short hand at 60 points up and to the left, and the
        // long one at -10 leans just right of the top. Both are one path through the middle,
        // stroked once.
        auto h1 = polar(cx, cy + r * 0.03, fr * 0.45, 60);
        auto h2 = polar(cx, cy + r * 0.03, fr * 0.7, -10);
        cairo_move_to(cr, h1.first, h1.second);
        cairo_line_to(cr, cx, cy + r * 0.03);
        cairo_line_to(cr, h2.first, h2.second);
        cairo_stroke(cr);
        sparkle(cr, cx + r * 0.5, cy - r * 0.55, r * 0.3, {1, 1, 1}, 0.9);
    } else {  // random spin: swirl orb
        orb(cr, cx, cy, r * 0.96, hex(0xf29cff), hex(0x4a0f86));
        // The two arrows are half a turn apart and both run counter-clockwise, leaving 40 degree
        // gaps between one's tip and the other's tail.
        curvedArrow(cr, cx, cy, r * 0.55, 20, 160, r * 0.16, hex(0xffffff));
        curvedArrow(cr, cx, cy, r * 0.55, 200, 340, r * 0.16, hex(0xffffff));
        cairo_arc(cr, cx, cy, r * 0.12, 0, 2 * kPi);
        setColour(cr, hex(0xffe6ff));
        cairo_fill(cr);
        sparkle(cr, cx + r * 0.5, cy - r * 0.55, r * 0.28, {1, 1, 1}, 0.9);
    }
    cairo_restore(cr);
}

void drawCoin(cairo_t* cr, double cx, double cy, double r, double turn)
{
    cairo_save(cr);
    double c = std::cos(2 * kPi * turn);
    // The floor leaves a sliver visible when the coin is edge-on and keeps the horizontal scale
    // away from zero, which cairo cannot invert and would treat as an error.
    double sx = std::max(0.1, std::fabs(c));
    // The visible thickness is 0.16 r times the sine of the turn: none when face-on and greatest
    // at a quarter turn. The clamp guards the square root against a slightly negative rounding
    // result.
    double edge = r * 0.16 * std::sqrt(std::max(0.0, 1 - c * c));
    // The rim seen edge-on: a darker copy shifted sideways.
    if (edge > 0.2) {
        cairo_save(cr);
        // The two shifts line up the left edges of rim and face, so the thickness shows only on
        // the right. With r = 20 at a quarter turn, edge is 3.2: the rim spans -3.6 to 6.8 around
        // cx and the face -3.6 to 0.4.
        cairo_translate(cr, cx + edge * 0.5, cy);
        cairo_scale(cr, sx * r + edge, r);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, hex(0x8a5a10));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx - edge * 0.5, cy);
    // The rings and star are also stroked under this scale, so their lines narrow sideways along
    // with the face.
    cairo_scale(cr, sx, 1);
    cairo_pattern_t* p = cairo_pattern_create_radial(-r * 0.35, -r * 0.4, r * 0.1, 0, 0, r);
    addStop(p, 0, hex(0xfff6c0));
    addStop(p, 0.45, hex(0xffcf3a));
    addStop(p, 1, hex(0xc07a10));
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, 0, 0, r * 0.78, 0, 2 * kPi);
    setColour(cr, hex(0xa86a08), 0.9);
    cairo_set_line_width(cr, r * 0.09);
    cairo_stroke(cr);
    starPath(cr, 0, 0, r * 0.5, r * 0.22);
    // A negative cosine means the coin shows its back, between a quarter and three quarters of a
    // turn, and the star gets a duller gold.
    setColour(cr, c >= 0 ? hex(0xfff0a0) : hex(0xe8a830));
    cairo_fill_preserve(cr);
    setColour(cr, hex(0xa86a08));
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    setColour(cr, hex(0x7a4a08));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    cairo_restore(cr);
    cairo_restore(cr);
}

void drawPointer(cairo_t* cr, double x, double y, double size)
{
    static const double pts[][2] = {{0, 0},       {0, 16.5},   {4.2, 12.6}, {7.2, 19.4},
                                    {10.2, 18.1}, {7.3, 11.5}, {12.6, 11.5}};
    // The points are in units where the arrow is 19.4 high, with the tip at the origin. A size of
    // 40 gives a scale of 2 and a height of 38.8; the outline scales too, from 1.4 to 2.8.
    double s = size / 20.0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    for (auto& p : pts) cairo_line_to(cr, p[0], p[1]);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 10, 18);
    addStop(g, 0, hex(0xffffff));
    addStop(g, 1, hex(0xd8d0f0));
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_width(cr, 1.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, hex(0x120c2a));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawLeftArrow(cairo_t* cr, double x, double y, double length, double height, Rgb body)
{
    // The shape is laid out from the tip rightwards. The length needs to be more than about 1.09
    // times the height, or the shaft's end falls inside the head and the outline folds back on
    // itself.
    double head = height * 0.95;
    double shaft = height * 0.46;
    cairo_new_path(cr);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + head, y - height / 2);
    cairo_line_to(cr, x + head, y - shaft / 2);
    cairo_line_to(cr, x + length - shaft * 0.3, y - shaft / 2);
    // The curve rounds off the tail but stops slightly short of its control points: with length
    // 100 and height 40 it reaches about 98.6 from the tip, before the outline's width is added.
    cairo_curve_to(cr, x + length, y - shaft / 2, x + length, y + shaft / 2, x + length - shaft * 0.3, y + shaft / 2);
    cairo_line_to(cr, x + head, y + shaft / 2);
    cairo_line_to(cr, x + head, y + height / 2);
    cairo_close_path(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - height / 2, 0, y + height / 2);
    addStop(g, 0, lighten(body, 0.55));
    addStop(g, 0.45, body);
    addStop(g, 1, darken(body, 0.35));
    cairo_set_source(cr, g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColour(cr, darken(body, 0.6));
    cairo_set_line_width(cr, std::max(1.0, height / 14));
    cairo_stroke(cr);
    // Gloss on the upper half of the shaft.
    cairo_move_to(cr, x + head * 0.5, y - height * 0.12);
    // This open line climbs along the head, then drops to run inside the shaft's upper edge; the
    // round cap softens both ends.
    cairo_line_to(cr, x + head, y - height * 0.36);
    cairo_line_to(cr, x + head, y - shaft * 0.28);
    cairo_line_to(cr, x + length - shaft * 0.4, y - shaft * 0.28);
    cairo_set_line_width(cr, std::max(1.0, height / 12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_stroke(cr);
}

void drawRingArc(cairo_t* cr, double cx, double cy, double r0, double r1, double a0, double a1, int holes, Rgb metal)
{
    // The small tolerance lets a span that rounding left just below 360 count as a closed ring.
    // Shorter pieces need a1 greater than a0, since the arcs below assume counter-clockwise travel
    // from a0.
    bool full = a1 - a0 >= 359.9;
    auto band = [&]() {
        cairo_new_path(cr);
        if (full) {
            cairo_arc(cr, cx, cy, r1, 0, 2 * kPi);
            // Starting a new subpath avoids a line joining the two circles, and drawing the inner
            // one in the opposite direction leaves the middle unfilled under cairo's default
            // winding rule.
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, cx, cy, r0, 2 * kPi, 0);
        } else {
            cairo_arc_negative(cr, cx, cy, r1, cairoAngle(a0), cairoAngle(a1));
            cairo_arc(cr, cx, cy, r0, cairoAngle(a1), cairoAngle(a0));
            cairo_close_path(cr);
        }
    };
    cairo_save(cr);
    band();
    // The concentric circles map stops 0 to 1 across the band from r0 to r1, giving dark edges and
    // a bright middle that look like a rounded metal tube.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    addStop(p, 0, darken(metal, 0.45));
    addStop(p, 0.18, metal);
    addStop(p, 0.5, lighten(metal, 0.22));
    addStop(p, 0.82, metal);
    addStop(p, 1, darken(metal, 0.5));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Gold rims.
    for (double r : {r1 - 1.6, r0 + 1.6}) {
        // Each rim is centred 1.6 units inside its edge and 2.2 wide, whatever the radii, so a
        // strip of metal half a unit wide remains outside it.
        cairo_new_path(cr);
        if (full) cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        else cairo_arc_negative(cr, cx, cy, r, cairoAngle(a0), cairoAngle(a1));
        setColour(cr, palette::gold());
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    double rm = (r0 + r1) / 2;
    double step = full ? 360.0 / holes : (a1 - a0) / holes;
    for (int i = 0; i < holes; ++i) {
        // A full ring puts its first socket straight up, whatever a0 is. A piece centres each
        // socket in its own share: 0 to 90 with 3 holes gives 15, 45 and 75, so a following piece
        // with the same step continues the even spacing across the joint.
        double a = full ? i * step : a0 + (i + 0.5) * step;
        auto h = polar(cx, cy, rm, a);
        double hr = (r1 - r0) * 0.34;
        cairo_pattern_t* s = cairo_pattern_create_radial(h.first, h.second, 0, h.first, h.second, hr);
        addStop(s, 0, hex(0x14102a));
        addStop(s, 0.75, hex(0x221a3c));
        addStop(s, 1, hex(0x060410));
        cairo_set_source(cr, s);
        cairo_arc(cr, h.first, h.second, hr, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        cairo_arc(cr, h.first, h.second, hr + 0.8, 0, 2 * kPi);
        setColour(cr, palette::goldDark());
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
    }
    // The earlier fills and strokes used up the path, so it is built again for a thin dark edge
    // over everything; on a partial piece this also outlines the straight ends.
    band();
    setColour(cr, darken(metal, 0.7), 0.8);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawTitleText(Canvas& c, const std::string& fontFile, double size, const std::string& text, double cx,
                   double baseline, Rgb top, Rgb bottom, Rgb outline, double outlineWidth)
{
    cairo_t* cr = c.cr();
    cairo_text_extents_t ext;
    textExtents(cr, fontFile, size, text, &ext);
    // Centres the visible ink rather than the pen advance. With ink width 100, bearing 4 and cx
    // 200, x becomes 146 and the letters cover 150 to 250.
    double x = cx - ext.width / 2 - ext.x_bearing;
    // Takes the context as a parameter because the same lettering is traced both on the context
    // passed in by softShadow and on the canvas itself.
    auto path = [&](cairo_t* ctx) {
        cairo_new_path(ctx);
        cairo_move_to(ctx, x, baseline);
        textPath(ctx, fontFile, size, text);
    };
    softShadow(c, size * 0.05, size * 0.08, static_cast<int>(size * 0.12) + 2, 0.7, [&](cairo_t* ctx) {
        path(ctx);
        // Half of a stroke falls inside the letter, so the width is doubled to leave outlineWidth
        // showing outside. The shadow uses the same width to match the outlined silhouette.
        cairo_set_line_width(ctx, outlineWidth * 2);
        cairo_set_line_join(ctx, CAIRO_LINE_JOIN_ROUND);
        cairo_fill_preserve(ctx);
        cairo_stroke(ctx);
    });
    cairo_save(cr);
    path(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, outlineWidth * 2);
    setColour(cr, outline);
    cairo_stroke_preserve(cr);
    // y_bearing is measured from the baseline and is negative for ink above it, so y0 is the top
    // of the ink and the gradient spans just the letters.
    double y0 = baseline + ext.y_bearing, y1 = y0 + ext.height;
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(g, 0, lighten(top, 0.35));
    addStop(g, 0.45, top);
    // The colour changes quickly between 0.45 and 0.55, which gives a horizontal break across the
    // letters like polished metal.
    addStop(g, 0.55, mix(top, bottom, 0.6));
    addStop(g, 1, bottom);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    // Gloss over the upper half of the letters.
    cairo_clip(cr);
    // The clip limits this wide rectangle to the letters, so only their top 42 percent is
    // brightened. The restore that follows removes the clip again.
    cairo_rectangle(cr, 0, y0, c.width(), (y1 - y0) * 0.42);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace gfx
