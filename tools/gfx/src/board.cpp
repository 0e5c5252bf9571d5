// The play board: the three rings, the gems, the skull at the centre, bonus
// coins, and the explosion and break animations of every gem.
#include "parts.h"

#include <cmath>
#include <cstdio>

namespace gfx {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Formats one int into a file or frame name: num("skull_idle_%d", 2) gives "skull_idle_2". The
// format must hold exactly one int conversion. snprintf bounds the write to the buffer, so a name
// longer than 63 characters would be cut, not overflow.
std::string num(const char* fmt, int i)
{
    char b[64];
    std::snprintf(b, sizeof b, fmt, i);
    return b;
}

// ---------------------------------------------------------------------------
// Wheels. The picture is square with the ring centred; gems sit in sockets
// 20 px inside the outer radius, hole 0 straight up, one hole every 360/n
// degrees. All shading is rotationally symmetric, so the ring looks lit the
// same at every angle; engraved marks between the holes show it turning.

struct WheelSpec {
    const char* file;
    // Outer edge of the ring. The band is 40 px wide, so the inner edge lies at outer - 40.
    double outer;
    // Must be at least 4: the marker loop at the end of makeWheel steps by holes / 4, and a step
    // of 0 would never finish.
    int holes;
    uint32_t enamel;
    int margin;  // transparent border beyond the outer radius (shadow room)
};

// Paints one ring from the outside in terms of its spec: shadow, enamelled band, grain, studs and
// diamonds, then markers, and saves it under w.file. Every angle is in degrees and goes through
// polar, while cairo's own arcs take radians.
void makeWheel(Output& out, const WheelSpec& w)
{
    // The picture is just large enough for the ring and its border: outer 180 with margin 6 gives
    // 2 * 186 = 372 px.
    int size = static_cast<int>(2 * (w.outer + w.margin));
    Canvas c(size, size);
    cairo_t* cr = c.cr();
    double cx = size / 2.0, cy = size / 2.0;
    // Both edges are pulled in by half a pixel so that their antialiased rims stay inside the
    // nominal band. For outer 220 the band runs from 180.5 to 219.5.
    double r1 = w.outer - 0.5, r0 = w.outer - 40 + 0.5;
    // The inner arc runs against the outer one, so cairo's default winding rule leaves the middle
    // empty. The new sub-path stops cairo from joining the two arcs with a straight line. The
    // context is a parameter because softShadow is handed this function, not a finished path.
    auto band = [&](cairo_t* ctx) {
        cairo_new_path(ctx);
        cairo_arc(ctx, cx, cy, r1, 0, 2 * kPi);
        cairo_new_sub_path(ctx);
        cairo_arc_negative(ctx, cx, cy, r0, 2 * kPi, 0);
        cairo_fill(ctx);
    };
    // A 1 px margin has no room for a blurred edge, so such a wheel gets no shadow.
    if (w.margin > 1) softShadow(c, 0, 0, w.margin, 0.75, band);

    Rgb metal = hex(w.enamel);
    drawRingArc(cr, cx, cy, r0, r1, 0, 360, w.holes, metal);

    // Degrees from one hole to the next: 9 for 40 holes, 18 for 20.
    double step = 360.0 / w.holes;
    // Middle of the 40 px band, the radius on which the sockets lie.
    double rm = w.outer - 20;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Fine radial grain all round.
    for (int i = 0; i < w.holes * 6; ++i) {
        // Six lines per hole, shifted by half a gap. With 40 holes they fall at 0.75, 2.25, 3.75
        // degrees and so on, so no line runs through the centre of a hole or through the midpoint
        // between two holes, where the studs sit.
        double a = i * step / 6 + step / 12;
        auto p0 = polar(cx, cy, r0 + 4, a), p1 = polar(cx, cy, r0 + 8, a);
        auto q0 = polar(cx, cy, r1 - 8, a), q1 = polar(cx, cy, r1 - 4, a);
        setColour(cr, darken(metal, 0.5), 0.35);
        cairo_set_line_width(cr, 0.8);
        cairo_move_to(cr, p0.first, p0.second);
        cairo_line_to(cr, p1.first, p1.second);
        cairo_move_to(cr, q0.first, q0.second);
        cairo_line_to(cr, q1.first, q1.second);
        cairo_stroke(cr);
    }
    // Between two holes: a gold stud on each rim and an engraved diamond where room allows.
    double spacing = 2 * kPi * rm / w.holes;
    for (int i = 0; i < w.holes; ++i) {
        // The extra half step lands midway between hole i and hole i + 1, clear of the sockets.
        double a = (i + 0.5) * step;
        for (double r : {r1 - 6.5, r0 + 6.5}) {
            auto s = polar(cx, cy, r, a);
            cairo_pattern_t* g =
                cairo_pattern_create_radial(s.first - 0.7, s.second - 0.7, 0.2, s.first, s.second, 2.6);
            addStop(g, 0, palette::goldLight());
            addStop(g, 0.6, palette::gold());
            addStop(g, 1, palette::goldDark());
            cairo_set_source(cr, g);
            cairo_arc(cr, s.first, s.second, 2.4, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        // The spacing is the arc length between two holes at the socket radius. It is about 31 px
        // for outer 220 with 40 holes, so that wheel gets no diamonds; about 50 px for outer 180
        // with 20 holes, and about 38 px for outer 140 with 20.
        if (spacing > 36) {
            // Half the diamond's width, shrinking with the free space and capped at 6. A spacing
            // of 50.3 gives 8.9 and is cut to 6; a spacing of 37.7 gives about 3.9.
            double half = std::min(6.0, (spacing - 28) / 2.5);
            auto top = polar(cx, cy, rm + 7, a), bottom = polar(cx, cy, rm - 7, a);
            // Turns the half width from pixels along the arc into degrees, since polar wants an
            // angle: 6 px at radius 160 is 0.0375 rad, about 2.15 degrees.
            double da = half / rm * 180 / kPi;
            auto left = polar(cx, cy, rm, a - da), right = polar(cx, cy, rm, a + da);
            cairo_move_to(cr, top.first, top.second);
            cairo_line_to(cr, left.first, left.second);
            cairo_line_to(cr, bottom.first, bottom.second);
            cairo_line_to(cr, right.first, right.second);
            cairo_close_path(cr);
            setColour(cr, lighten(metal, 0.35), 0.9);
            // Keeps the path so that the dark outline below can stroke the same diamond.
            cairo_fill_preserve(cr);
            setColour(cr, darken(metal, 0.55));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
    }
    // Hole 0 carries a small gold marker on the outer rim, so the turn is readable.
    for (int i = 0; i < w.holes; i += w.holes / 4) {
        // With holes / 4 as the step, the marker appears at four holes a quarter turn apart: for
        // 40 holes at 0, 10, 20 and 30, which is 0, 90, 180 and 270 degrees.
        auto m = polar(cx, cy, r1 - 2.5, i * step);
        cairo_arc(cr, m.first, m.second, 1.6, 0, 2 * kPi);
        setColour(cr, palette::goldLight());
        cairo_fill(cr);
    }
    out.save(c, w.file);
}

// ---------------------------------------------------------------------------
// Gems: 24x24, body about 21 px across, a soft shadow below.

void makeGems(Output& out)
{
    for (auto& g : gems()) {
        Canvas c(24, 24);
        // The shadow's disc is slightly smaller than the gem but sits 0.7 px lower. Its lower edge
        // is at 12.3 + 9.8 = 22.1, which leaves just under 2 px of the 24 px picture for the
        // offset and blur.
        softShadow(c, 0, 1.0, 2, 0.55, [&](cairo_t* ctx) {
            cairo_arc(ctx, 12, 12.3, 9.8, 0, 2 * kPi);
            cairo_fill(ctx);
        });
        drawGem(c.cr(), g.id, 12, 11.6, 10.3);
        out.save(c, g.file);
    }
}

// ---------------------------------------------------------------------------
// Skull: 180x180 frames, round content within radius ~85.

struct SkullPose {
    // makeSkull fills these fields by position and they are all doubles, so reordering them would
    // change the frames without any compile error.
    double jaw = 0;     // jaw drop in px
    double glow = 0.8;  // eye light 0..1
    double smile = 0;   // 0..1: gloating grin, happy eyes
    double sad = 0;     // 0..1: frown, drooping eyes
    double tears = 0;   // 0..1: length of the tear streams
};

// Only builds the path and paints nothing, so the shadow and the bone can share one shape. The
// coordinates are absolute for a 180 px frame and mirror around x = 90. It does not clear an
// earlier path: whatever is pending on the context would be painted along with it.
void skullOutline(cairo_t* cr)
{
    // Cranium with cheekbones narrowing to the upper jaw.
    cairo_move_to(cr, 90, 22);
    cairo_curve_to(cr, 128, 22, 150, 50, 148, 84);
    cairo_curve_to(cr, 147, 100, 140, 108, 132, 114);
    cairo_curve_to(cr, 128, 118, 126, 124, 120, 128);
    cairo_line_to(cr, 60, 128);
    cairo_curve_to(cr, 54, 124, 52, 118, 48, 114);
    cairo_curve_to(cr, 40, 108, 33, 100, 32, 84);
    cairo_curve_to(cr, 30, 50, 52, 22, 90, 22);
    cairo_close_path(cr);
}

// The whole jaw shifts down by dy without changing shape. Its lowest edge is at 155 + dy, so the
// widest bite used here, 16, ends at 171 and still fits the 180 px frame.
void jawOutline(cairo_t* cr, double dy)
{
    cairo_move_to(cr, 58, 124 + dy);
    cairo_line_to(cr, 122, 124 + dy);
    cairo_curve_to(cr, 126, 138 + dy, 120, 152 + dy, 104, 155 + dy);
    cairo_line_to(cr, 76, 155 + dy);
    cairo_curve_to(cr, 60, 152 + dy, 54, 138 + dy, 58, 124 + dy);
    cairo_close_path(cr);
}

// Shades and outlines the current path, and uses it up. The light spot sits at (x0, y0), while the
// outer circle is centred halfway to (x1, y1) with the full distance as its radius. For the
// cranium that is centre (98, 85) and radius about 110, so the bone darkens towards the lower
// right.
void boneFill(cairo_t* cr, double x0, double y0, double x1, double y1)
{
    cairo_pattern_t* p =
        cairo_pattern_create_radial(x0, y0, 4, (x0 + x1) / 2, (y0 + y1) / 2, std::hypot(x1 - x0, y1 - y0));
    addStop(p, 0, hex(0xfffdf6));
    addStop(p, 0.45, palette::bone());
    addStop(p, 1, hex(0xa89a86));
    cairo_set_source(cr, p);
    // The path has to survive the fill, because the outline is stroked from it afterwards.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, hex(0x3a2c28));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Teeth along a curve y(x) = base + bend * (1 - u^2), u = (x - 90) / 30.
void teeth(cairo_t* cr, double base, double bend, double height, bool upper)
{
    // Six teeth, 9 px each, cover x = 63 to 117, so u stays within -0.9 to 0.9. With base 117 and
    // bend 7 the curve is at 118.3 by the outer teeth and at 124 in the middle: a positive bend
    // lowers the middle, which reads as raised corners.
    for (int i = 0; i < 6; ++i) {
        double x0 = 63 + i * 9, x1 = x0 + 9;
        auto y = [&](double x) {
            double u = (x - 90) / 30.0;
            return base + bend * (1 - u * u);
        };
        double ya = y(x0), yb = y(x1);
        // The sign flips when upper is false. The lower row is called with height -9, which gives
        // h = 9, so in both calls here the teeth extend downwards from their base line.
        double h = upper ? height : -height;
        cairo_move_to(cr, x0 + 0.8, ya);
        // The 0.8 px inset on both sides leaves a 1.6 px gap between neighbours; the points below
        // move further in, so each tooth tapers.
        cairo_line_to(cr, x1 - 0.8, yb);
        cairo_line_to(cr, x1 - 1.5, yb + h * 0.85);
        cairo_curve_to(cr, x1 - 2.5, yb + h, x0 + 2.5, ya + h, x0 + 1.5, ya + h * 0.85);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, ya, 0, ya + h);
        addStop(p, 0, hex(0xd8ccb4));
        addStop(p, 1, hex(0xfffbef));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, hex(0x3a2c28));
        cairo_set_line_width(cr, 1.4);
        cairo_stroke(cr);
    }
}

// Paints from back to front, and the order matters: shadow, mouth cavity, jaw with lower teeth,
// cranium with upper teeth, then the features of the face. The cranium comes after the jaw to
// cover the joint: at rest the jaw begins at y = 124 and the cranium ends at 128. Once the jaw
// drops further than those 4 px, the dark cavity shows between them.
void drawSkull(Canvas& c, const SkullPose& pose)
{
    cairo_t* cr = c.cr();
    // Both outlines are filled here with the pose's own jaw drop, so the shadow opens together
    // with the mouth.
    softShadow(c, 2, 5, 8, 0.6, [&](cairo_t* ctx) {
        skullOutline(ctx);
        cairo_fill(ctx);
        jawOutline(ctx, pose.jaw);
        cairo_fill(ctx);
    });
    // Mouth cavity behind the teeth.
    cairo_rectangle(cr, 60, 118, 60, 14 + pose.jaw);
    // The cavity ends at 132 + jaw, always 8 px below the jaw's upper edge at 124 + jaw, so no
    // background shows through however far the mouth opens.
    setColour(cr, hex(0x1a0e1e));
    cairo_fill(cr);

    // Runs from 7 at a full smile to -6 at full sadness. The upper teeth take the whole value, the
    // lower ones 0.6 of it.
    double grin = pose.smile * 7 - pose.sad * 6;  // lower-teeth curve (positive = corners up)
    jawOutline(cr, pose.jaw);
    boneFill(cr, 70, 128 + pose.jaw, 112, 156 + pose.jaw);
    // Mouth gap between the rows, then the teeth.
    teeth(cr, 126 + pose.jaw, grin * 0.6, -9, false);

    // Has to follow the jaw and lower teeth, whose upper edges it overlaps.
    skullOutline(cr);
    boneFill(cr, 66, 40, 130, 130);
    teeth(cr, 117, grin, 11, true);

    // Cracks and temple shading.
    setColour(cr, hex(0x6a5a50), 0.7);
    cairo_set_line_width(cr, 1.4);
    cairo_move_to(cr, 124, 34);
    cairo_line_to(cr, 118, 44);
    cairo_line_to(cr, 122, 50);
    cairo_line_to(cr, 116, 58);
    cairo_stroke(cr);
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // A unit circle scaled to 8 by 16 makes an ellipse at x = 44 and x = 136. The scale is
        // dropped before the fill, which is fine because cairo has already transformed the path
        // points.
        cairo_translate(cr, 90 + side * 46, 92);
        cairo_scale(cr, 8, 16);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColour(cr, hex(0x8a7a6a), 0.25);
        cairo_fill(cr);
    }

    // Eyes: dark sockets with a glowing light; narrowed by a smile, drooping when sad.
    for (double side : {-1.0, 1.0}) {
        // The eye centres are at x = 67 and 113. From here to the restore, coordinates are
        // relative to the eye, so one shape serves both sides.
        double ex = 90 + side * 23, ey = 82;
        // A full smile narrows the eye from 18 to 11.
        double ry = 18 - pose.smile * 7;
        cairo_save(cr);
        cairo_translate(cr, ex, ey);
        // Multiplying by side mirrors the turn. At sad 1 it is 0.35 rad, about 20 degrees, and
        // lowers the outer corner of both eyes.
        cairo_rotate(cr, side * pose.sad * 0.35);
        cairo_new_path(cr);
        cairo_move_to(cr, -17, 0);
        // A curve of this form reaches three quarters of its control height. With ry = 18 the
        // socket extends about 14.9 px above the centre and, by the next curve, about 16.9 px
        // below it.
        cairo_curve_to(cr, -17, -ry * 1.1, 17, -ry * 1.1, 17, 0);
        cairo_curve_to(cr, 17, ry * 1.25, -17, ry * 1.25, -17, 0);
        cairo_close_path(cr);
        cairo_pattern_t* s = cairo_pattern_create_radial(0, 2, 2, 0, 0, 20);
        addStop(s, 0, hex(0x3a1e4a));
        addStop(s, 1, hex(0x0c0614));
        cairo_set_source(cr, s);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(s);
        setColour(cr, hex(0x2a1c20));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
        // Sadness moves the light from green to blue, and the next line sinks it by up to 5 px.
        Rgb light = mix(hex(0x5cffb0), hex(0x7ad8ff), pose.sad);
        double py = 3 + pose.sad * 5;
        glow(cr, 0, py, 12 + 4 * pose.glow, light, 0.35 + 0.5 * pose.glow);
        // The smile frames use 0.25, 0.5, 0.75 and 1, so the first still has round pupils and the
        // change to arcs comes with the second. The arc is the upper part of a circle, as y grows
        // downwards.
        if (pose.smile > 0.3) {
            // Happy eyes: bright upturned arcs.
            cairo_arc(cr, 0, py + 5, 7, kPi * 1.15, kPi * 1.85);
            cairo_set_line_width(cr, 3.2);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColour(cr, lighten(light, 0.6));
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, 0, py, 4.2, 0, 2 * kPi);
            setColour(cr, lighten(light, 0.7));
            cairo_fill(cr);
            cairo_arc(cr, -1.5, py - 1.5, 1.4, 0, 2 * kPi);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
        }
        // The brows use canvas coordinates, so the eye's shift and rotation must end here.
        cairo_restore(cr);
        // Brows: a ridge tilting down towards the nose when sad, lifted when grinning.
        cairo_move_to(cr, ex - side * 18, ey - 20 - pose.smile * 2 + pose.sad * 2);
        // The brow starts at ex - side * 18, the end nearer the nose. At sad 1 that end is at y =
        // 64 and the outer end at y = 72, so the outer end hangs lower.
        cairo_curve_to(cr, ex - side * 6, ey - 25 - pose.smile * 3, ex + side * 6, ey - 24 + pose.sad * 6,
                       ex + side * 18, ey - 19 + pose.sad * 9);
        setColour(cr, hex(0x6a5a50), 0.55);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // Nose.
    cairo_move_to(cr, 90, 97);
    cairo_curve_to(cr, 95, 103, 99, 108, 96, 111);
    cairo_curve_to(cr, 94, 113, 92, 111, 90, 109);
    cairo_curve_to(cr, 88, 111, 86, 113, 84, 111);
    cairo_curve_to(cr, 81, 108, 85, 103, 90, 97);
    cairo_close_path(cr);
    setColour(cr, hex(0x1a0e1e));
    cairo_fill(cr);

    // A ruby set in the forehead.
    drawGem(cr, {0, 5}, 90, 43, 8);

    // With tears at 0 nothing is drawn, not even the 8 px minimum length. At 0.2 a stream is 16.8
    // px long, at 1 it is 52 px.
    if (pose.tears > 0) {
        for (double side : {-1.0, 1.0}) {
            // The streams start at x = 63 and 117, 4 px outside the eye centres, and the side
            // terms bend them in mirrored curves.
            double x = 90 + side * 27, y0 = 96;
            double len = 8 + 44 * pose.tears;
            cairo_move_to(cr, x - 2.5, y0);
            cairo_curve_to(cr, x - 4 - side * 2, y0 + len * 0.5, x - 5 - side * 3, y0 + len * 0.8, x - side * 3,
                           y0 + len);
            cairo_arc(cr, x - side * 3 + 1, y0 + len, 4.5, kPi, 0);
            cairo_curve_to(cr, x + 5, y0 + len * 0.7, x + 4, y0 + len * 0.4, x + 2.5, y0);
            cairo_close_path(cr);
            cairo_pattern_t* t = cairo_pattern_create_linear(x - 5, 0, x + 5, 0);
            addStop(t, 0, hex(0x5ab8ff), 0.85);
            addStop(t, 0.5, hex(0xc8ecff), 0.95);
            addStop(t, 1, hex(0x3a8ee8), 0.85);
            cairo_set_source(cr, t);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(t);
            setColour(cr, hex(0x1a4a9a), 0.8);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_arc(cr, x - side * 3, y0 + len - 1, 1.5, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
            cairo_fill(cr);
        }
    }
}

// Renders and registers all 20 frames first, then builds the sequences that refer to them by name.
// A frame's name must therefore be spelt the same in both places.
Anim makeSkull(Output& out)
{
    Anim a(out, "ig/skull");
    // Draws a pose, saves the picture and registers it under the same name without the extension.
    auto frame = [&](const std::string& name, const SkullPose& pose) {
        Canvas c(180, 180);
        drawSkull(c, pose);
        out.save(c, name + ".png");
        a.frame(name, name + ".png");
    };
    // The light rises and falls again, so that the loop from the last frame back to the first has
    // no jump.
    const double glowIdle[] = {0.55, 0.75, 1.0, 0.75};
    for (int i = 0; i < 4; ++i) frame(num("skull_idle_%d", i), {0, glowIdle[i], 0, 0, 0});
    // Two bites: the jaw opens to 16, half closes to 8, opens to 14 and ends nearly shut.
    const double jaw[] = {5, 12, 16, 8, 14, 4};
    for (int i = 0; i < 6; ++i) frame(num("skull_crunch_%d", i), {jaw[i], 1.0, 0, 0, 0});
    // Jaw, light and smile grow together; the smile takes the values 0.25, 0.5, 0.75 and 1.
    for (int i = 0; i < 4; ++i) frame(num("skull_smile_%d", i), {i * 1.0, 0.8 + 0.07 * i, (i + 1) / 4.0, 0, 0});
    // The frown is complete by the third frame (1/3, 2/3, 1), while the tears grow evenly over all
    // six, from 0 to 1. The face falls first and then the streams lengthen.
    for (int i = 0; i < 6; ++i) frame(num("skull_cry_%d", i), {0, 0.5, 0, std::min(1.0, (i + 1) / 3.0), i / 5.0});

    a.sequence("idle", "loop",
               {{"skull_idle_0", 300}, {"skull_idle_1", 220}, {"skull_idle_2", 300}, {"skull_idle_3", 220}});
    std::vector<std::pair<std::string, int>> crunch;
    crunch.reserve(6);
    for (int i = 0; i < 6; ++i) crunch.emplace_back(num("skull_crunch_%d", i), 70);
    a.sequence("crunch", "playidle", crunch);
    std::vector<std::pair<std::string, int>> smile, cry;
    for (int i = 0; i < 4; ++i) smile.emplace_back(num("skull_smile_%d", i), 120);
    for (int i = 0; i < 6; ++i) cry.emplace_back(num("skull_cry_%d", i), 140);
    a.sequence("smile", "stop", smile);
    a.sequence("cry", "stop", cry);
    return a;
}

// ---------------------------------------------------------------------------
// Coins: 28x28, spinning; picked: flash and fade.

Anim makeCoin(Output& out)
{
    Anim a(out, "ig/coin");
    std::vector<std::pair<std::string, int>> spin, pick;
    // One full turn in eight steps, so after coin_7 the loop continues smoothly with coin_0.
    for (int i = 0; i < 8; ++i) {
        Canvas c(28, 28);
        softShadow(c, 0, 1, 2, 0.5, [&](cairo_t* ctx) {
            // The shadow narrows with the coin's visible width. Face on its half width is 11.5 +
            // 1.5 = 13; edge on, at i = 2 and 6, the floor of 0.1 leaves 2.65.
            double sx = std::max(0.1, std::fabs(std::cos(2 * kPi * i / 8.0)));
            cairo_save(ctx);
            cairo_translate(ctx, 14, 14);
            cairo_scale(ctx, sx * 11.5 + 1.5, 11.5);
            cairo_arc(ctx, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(ctx);
            cairo_fill(ctx);
        });
        drawCoin(c.cr(), 14, 13.5, 11.5, i / 8.0);
        std::string name = num("coin_%d", i);
        out.save(c, name + ".png");
        a.frame(name, name + ".png");
        spin.emplace_back(name, 70);
    }
    for (int i = 0; i < 6; ++i) {
        // Runs from 0 in the first frame to exactly 1 in the last.
        double t = i / 5.0;
        Canvas c(28, 28);
        cairo_t* cr = c.cr();
        glow(cr, 14, 14, 8 + 6 * t, hex(0xfff2a0), 0.9 * (1 - t));
        // The coin is painted on its own canvas first and then laid down with one alpha. Fading
        // its layers separately would let the lower ones show through the upper ones.
        Canvas coin(28, 28);
        cairo_translate(coin.cr(), 14, 14);
        // Growth ends at 1.12, a radius of 12.9, which still fits the half width of 14.
        cairo_scale(coin.cr(), 1 + 0.12 * t, 1 + 0.12 * t);
        drawCoin(coin.cr(), 0, 0, 11.5, 0);
        c.paint(coin, 0, 0, 1 - 0.85 * t);
        for (int k = 0; k < 4; ++k) {
            // The four sparkles start on the diagonals, turn by 1 rad over the animation and move
            // from 5 to 13 px away from the centre.
            double ang = k * kPi / 2 + kPi / 4 + t;
            double d = 5 + 8 * t;
            sparkle(cr, 14 + std::cos(ang) * d, 14 + std::sin(ang) * d, 3.5 * (1 - t * 0.6), hex(0xffffff),
                    1 - t * 0.7);
        }
        std::string name = num("coin_pick_%d", i);
        out.save(c, name + ".png");
        a.frame(name, name + ".png");
        pick.emplace_back(name, 90);
    }
    a.sequence("idle", "loop", spin);
    a.sequence("pick", "stop", pick);
    return a;
}

// ---------------------------------------------------------------------------
// Explosions: 40x40, 8 frames: the gem flashes, a shock ring and sparks fly
// out and fade. Special gems get their own flavour.

void explosionFrame(Canvas& c, const GemInfo& g, int i, int frames)
{
    cairo_t* cr = c.cr();
    // Progress from 0 to exactly 1, so frames must be at least 2 to avoid a division by zero.
    double t = static_cast<double>(i) / (frames - 1);
    double cx = 20, cy = 20;
    Rgb col = hex(g.colour);
    // The seed depends on the gem and not on the frame: kind 1, colour 3 gives 1013 in all its
    // frames. Each frame thus draws the same numbers, and a spark keeps its direction and speed
    // from one picture to the next. This holds only while the count of draws does not depend on i
    // or t.
    Random rnd(1000 + g.id.kind * 10 + g.id.colour);
    // The first frame is the gem itself under a flash, and needs no random numbers.
    if (i == 0) {
        drawGem(cr, g.id, cx, cy, 11);
        glow(cr, cx, cy, 16, lighten(col, 0.7), 0.8);
        return;
    }
    // A factor in the alpha of every layer below, so all of them reach 0 in the last frame.
    double fade = 1 - t;
    if (g.id.kind == 2) {  // bomb: fire ball, then smoke
        for (int k = 0; k < 7; ++k) {
            // Three draws per puff, 21 in all, come before those of the sparks; adding one here
            // would move the bomb's sparks. The puffs fade in over the first half (2 * t) and out
            // again with fade, drifting up by as much as 4 px.
            double ang = rnd.range(0, 2 * kPi), d = rnd.range(3, 9) * (0.4 + t);
            double pr = rnd.range(5, 8) * (0.5 + t * 0.7);
            glow(cr, cx + std::cos(ang) * d, cy + std::sin(ang) * d - t * 4, pr * 1.4,
                 mix(hex(0x6a5a60), hex(0x2a2430), t), 0.8 * std::min(1.0, 2 * t) * fade);
        }
        glow(cr, cx, cy, 10 + 12 * t, hex(0xff5a10), 0.95 * fade);
        glow(cr, cx, cy, 7 + 8 * t, hex(0xffc040), fade);
        glow(cr, cx, cy, 5 + 4 * t, hex(0xffffe0), fade * fade * fade);
    } else {
        glow(cr, cx, cy, 10 + 10 * t, col, 0.9 * fade);
        glow(cr, cx, cy, 6 + 8 * t, {1, 1, 1}, 0.95 * fade * fade * fade);
        // The ring widens from 5 px towards 18 px, inside the 20 px half width, while its line
        // gets thinner. The narrower white ring follows the same radius and fades faster.
        cairo_arc(cr, cx, cy, 5 + 13 * t, 0, 2 * kPi);
        setColour(cr, lighten(col, 0.25), fade);
        cairo_set_line_width(cr, 1 + 5 * fade);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, 5 + 13 * t, 0, 2 * kPi);
        setColour(cr, {1, 1, 1}, 0.8 * fade * fade);
        cairo_set_line_width(cr, 0.5 + 1.5 * fade);
        cairo_stroke(cr);
    }
    int sparks = 10;
    for (int k = 0; k < sparks; ++k) {
        // Ten sparks are 0.63 rad apart and stray by at most 0.25 each, so the spread looks uneven
        // but neighbours cannot change places.
        double ang = 2 * kPi * k / sparks + rnd.range(-0.25, 0.25);
        double speed = rnd.range(0.75, 1.0);
        // The square root makes the sparks start fast and slow down: of the final 18 px, 8.7 are
        // covered at t = 1/7. The speed factor then shortens each path separately.
        double d = (3 + 15 * std::sqrt(t)) * speed;
        if (g.id.kind == 4) ang += t * 2.2;  // spin: the sparks swirl
        double x = cx + std::cos(ang) * d, y = cy + std::sin(ang) * d;
        Rgb sc = col;
        // Takes the colours of the first five entries of gems() in turn, so that list needs at
        // least five. With ten sparks each colour appears twice.
        if (g.id.kind == 1) sc = hex(gems()[k % 5].colour);
        if (g.id.kind == 2) sc = hex(0xffd040);
        double size = 1.5 + 4.0 * fade;
        if (g.id.kind == 3) {  // slowdown: icy flakes
            cairo_save(cr);
            cairo_translate(cr, x, y);
            setColour(cr, lighten(sc, 0.6), fade);
            cairo_set_line_width(cr, 1);
            // Three lines through the centre, each turned by a further 60 degrees, form a flake
            // with six arms.
            for (int s = 0; s < 3; ++s) {
                cairo_rotate(cr, kPi / 3);
                cairo_move_to(cr, -size, 0);
                cairo_line_to(cr, size, 0);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            sparkle(cr, x, y, size, sc, std::min(1.0, 1.4 * fade));
        }
    }
}

// Draws one step of a gem falling to pieces on a 48x48 canvas. The centre is at y = 20, above the
// middle, to leave room for the fall. As in explosionFrame, frames must be at least 2, and the
// seed depends only on the gem so that each shard keeps its course.
void breakFrame(Canvas& c, const GemInfo& g, int i, int frames)
{
    cairo_t* cr = c.cr();
    double t = static_cast<double>(i) / (frames - 1);
    double cx = 24, cy = 20;
    Rgb col = hex(g.colour);
    // Kinds 1 and 2 break into shards of a fixed colour instead of the one in their gem entry.
    if (g.id.kind == 1) col = hex(0xc8a0ff);
    if (g.id.kind == 2) col = hex(0x3a3f60);
    if (i == 0) {
        drawGem(cr, g.id, cx, cy, 11);
        // Still the whole gem, with a white zigzag crack; the second move_to starts a side branch
        // from the crack's second point.
        setColour(cr, hex(0xffffff), 0.9);
        cairo_set_line_width(cr, 1.2);
        cairo_move_to(cr, cx - 2, cy - 10);
        cairo_line_to(cr, cx + 1, cy - 3);
        cairo_line_to(cr, cx - 3, cy + 2);
        cairo_line_to(cr, cx + 2, cy + 9);
        cairo_move_to(cr, cx + 1, cy - 3);
        cairo_line_to(cr, cx + 8, cy - 1);
        cairo_stroke(cr);
        return;
    }
    Random rnd(2000 + g.id.kind * 10 + g.id.colour);
    // Shards keep an alpha of 0.15 in the last frame, unlike the dust, which is gone by then.
    double fade = 1 - t * 0.85;
    const int shards = 6;
    for (int k = 0; k < shards; ++k) {
        double ang = 2 * kPi * k / shards + rnd.range(-0.3, 0.3);
        double speed = rnd.range(10, 18);
        double x = cx + std::cos(ang) * speed * t;
        // The outward motion is linear and flattened to 0.7, the fall grows with the square of t.
        // A shard thrown straight up at speed 15 is at y = 18.0 when t = 0.4 and back down at 23.5
        // when t = 1.
        double y = cy + std::sin(ang) * speed * t * 0.7 + 14 * t * t;  // falling
        double spin = rnd.range(-3, 3) * t;
        double r = rnd.range(4.5, 6.5) * (1 - 0.25 * t);
        std::vector<std::pair<double, double>> shard = {
            {0, -r}, {r * 0.9, r * 0.2}, {r * 0.2, r * 0.9}, {-r * 0.8, r * 0.1}};
        // Each shard gets a canvas of its own, so its facets fade as one piece when painted with a
        // single alpha.
        Canvas piece(48, 48);
        cairo_matrix_t m;
        // Translation first, rotation second: the shard spins about its own centre and not about
        // the canvas corner.
        cairo_matrix_init_translate(&m, x, y);
        cairo_matrix_rotate(&m, spin);
        cairo_set_matrix(piece.cr(), &m);
        facetedBody(piece.cr(), shard, 0, 0, lighten(col, 0.1));
        c.paint(piece, 0, 0, fade);
    }
    // Dust.
    for (int k = 0; k < 6; ++k) {
        double x = cx + rnd.range(-12, 12) * t, y = cy + rnd.range(-4, 10) * t + 6 * t;
        glow(cr, x, y, 2 + 3 * t, lighten(col, 0.5), 0.5 * (1 - t));
    }
}

// Returns the explosion animations of all gems, followed by all the break animations. Each name
// ends in the gem's code, as do the frame names, so codes must be distinct or pictures would
// overwrite each other.
std::vector<Anim> makeBursts(Output& out)
{
    std::vector<Anim> list;
    const int explosionFrames = 8, breakFrames = 6;
    for (auto& g : gems()) {
        Anim e(out, std::string("explosion") + g.code);
        std::vector<std::pair<std::string, int>> steps;
        for (int i = 0; i < explosionFrames; ++i) {
            Canvas c(40, 40);
            explosionFrame(c, g, i, explosionFrames);
            std::string name = std::string("exp") + g.code + num("_%d", i);
            out.save(c, name + ".png");
            e.frame(name, name + ".png");
            steps.emplace_back(name, 45);
        }
        // The still picture is frame 0, which shows the gem before it bursts.
        e.still("idle", std::string("exp") + g.code + "_0");
        e.sequence("explosion", "stop", steps);
        list.push_back(e);
    }
    for (auto& g : gems()) {
        Anim b(out, std::string("break") + g.code);
        std::vector<std::pair<std::string, int>> steps;
        for (int i = 0; i < breakFrames; ++i) {
            Canvas c(48, 48);
            breakFrame(c, g, i, breakFrames);
            std::string name = std::string("brk") + g.code + num("_%d", i);
            out.save(c, name + ".png");
            b.frame(name, name + ".png");
            // The cracked gem is held longer than the flying pieces, 120 against 70.
            steps.emplace_back(name, i == 0 ? 120 : 70);
        }
        b.still("idle", std::string("brk") + g.code + "_0");
        b.sequence("break", "stop", steps);
        list.push_back(b);
    }
    return list;
}

}  // namespace

// Entry point for everything in the board group: it saves the pictures through out and appends the
// animations to the two lists in anims.
void makeBoard(Output& out, AnimFiles& anims)
{
    // Outer radius 220 with a 1 px margin: 442 px, taller than 376 as the fall test needs.
    makeWheel(out, {"big_wheel.tga", 220, 40, 0x8a4a1e, 1});
    // Each wheel's outer radius equals the inner radius of the next larger one, 220 - 40 = 180 and
    // 180 - 40 = 140, so the rings nest. Changing one radius means changing the others. The 6 px
    // margins hold the shadows.
    makeWheel(out, {"med_wheel.tga", 180, 20, 0x1d6f7a, 6});
    makeWheel(out, {"lit_wheel.tga", 140, 20, 0x5a3590, 6});
    makeGems(out);
    auto& ingame = anims["ingame.anim.xml"];
    ingame.push_back(makeSkull(out));
    ingame.push_back(makeCoin(out));
    auto& burst = anims["gems.anim.xml"];
    for (auto& a : makeBursts(out)) burst.push_back(a);
}

}  // namespace gfx
