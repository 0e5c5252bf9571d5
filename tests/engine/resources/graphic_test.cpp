// Pictures drawn into real frames: flips, zoom, rotation, alpha, source
// rectangles, tiling and pictures made from pixels, read back pixel by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/Graphic.h"
#include "engine/resources/ResourceManager.h"
#include "support/SceneFixture.h"

namespace {

using namespace vorl;
using namespace vorl::testkit;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class GraphicDrawing : public SceneTest {
protected:
    // Null when the name is not registered or belongs to a resource that is not a Graphic, so
    // callers check it before use.
    Graphic* picture(const std::string& name) const
    {
        return dynamic_cast<Graphic*>(Singleton<ResourceManager>::instance()->get(name));
    }
    // One frame that paints through f.
    void paint(const std::function<void()>& f)
    {
        // The overlay lives on this stack frame and must outlast frame(). Since everything
        // finishes before paint returns, callers can pass lambdas that capture their locals by
        // reference.
        PaintOverlay overlay(f);
        overlay.draw();
        frame();
    }
};

// 16 x 16 with 8 x 8 quarters: red, green on top; blue, white below.
Picture quarters()
{
    // Columns and rows 0 to 7 form the first half and 8 to 15 the second, so drawn at 100 the
    // colour changes between 107 and 108.
    return Picture::generate(16, 16, [](int x, int y) {
        if (y < 8) return x < 8 ? kRed : kGreen;
        return x < 8 ? kBlue : kWhite;
    });
}

TEST_F(GraphicDrawing, DrawingStateShowsInThePixels)
{
    writePng(data("data/g/q.png"), quarters());
    walk("data\\g\\");
    Graphic* q = picture("q.png");
    ASSERT_NE(q, nullptr);
    ASSERT_EQ(q->getWidth(), 16u);
    ASSERT_EQ(q->getHeight(), 16u);

    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // One drawing state and the screen pixels that prove it. A null source draws the whole
    // picture; otherwise the pointer must stay valid for the whole loop, as the local topRight
    // does.
    struct Case {
        const char* name;
        bool flipX, flipY;
        float zoom, angle, alpha;
        const Rect* source;
        std::vector<Probe> probes;
    };
    // Right and bottom are exclusive, so this is exactly the green quarter. It is drawn at the
    // destination corner itself, filling 100 to 107, which is why the probes at 112 expect black.
    const Rect topRight(8, 0, 16, 8);
    // Full red at half alpha over the black frame is 127.5 per channel, taken as 128; the probes'
    // tolerance absorbs the rounding.
    const std::uint32_t halfRed = argb(255, 128, 0, 0);
    // The picture's top-left corner is at (100, 100); the quarters' middles
    // are at 103/112.
    // clang-format off
    const Case cases[] = {
        {"plain", false, false, 1, 0, 1, nullptr,
         {{103, 103, kRed}, {112, 103, kGreen}, {103, 112, kBlue}, {112, 112, kWhite}, {99, 99, kBlack},
          {116, 116, kBlack}}},
        {"flip x", true, false, 1, 0, 1, nullptr,
         {{103, 103, kGreen}, {112, 103, kRed}, {103, 112, kWhite}, {112, 112, kBlue}}},
        {"flip y", false, true, 1, 0, 1, nullptr,
         {{103, 103, kBlue}, {112, 103, kWhite}, {103, 112, kRed}, {112, 112, kGreen}}},
        {"both flips", true, true, 1, 0, 1, nullptr,
         {{103, 103, kWhite}, {112, 103, kBlue}, {103, 112, kGreen}, {112, 112, kRed}}},
        // A growing angle turns counter-clockwise: the top-right quarter
        // comes to the top-left.
        {"angle 90", false, false, 1, 90, 1, nullptr,
         {{103, 103, kGreen}, {112, 103, kWhite}, {103, 112, kRed}, {112, 112, kBlue}}},
        {"angle 180", false, false, 1, 180, 1, nullptr,
         {{103, 103, kWhite}, {112, 103, kBlue}, {103, 112, kGreen}, {112, 112, kRed}}},
        // Zoom about the centre (108, 108): 32 x 32 from (92, 92).
        {"zoom 2", false, false, 2, 0, 1, nullptr,
         {{95, 95, kRed}, {120, 95, kGreen}, {95, 120, kBlue}, {120, 120, kWhite}, {90, 90, kBlack},
          {125, 125, kBlack}}},
        {"zoom 0.5", false, false, 0.5f, 0, 1, nullptr,
         {{105, 105, kRed}, {110, 105, kGreen}, {105, 110, kBlue}, {110, 110, kWhite}, {103, 103, kBlack},
          {112, 112, kBlack}}},
        {"alpha 0.5", false, false, 1, 0, 0.5f, nullptr, {{103, 103, halfRed}, {112, 112, argb(255, 128, 128, 128)}}},
        {"alpha 0", false, false, 1, 0, 0, nullptr, {{103, 103, kBlack}, {112, 112, kBlack}}},
        {"zoom 0", false, false, 0, 0, 1, nullptr, {{103, 103, kBlack}, {108, 108, kBlack}}},
        {"source", false, false, 1, 0, 1, &topRight,
         {{103, 103, kGreen}, {106, 106, kGreen}, {112, 103, kBlack}, {103, 112, kBlack}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five settings are written for every case because they all go to the same Graphic,
        // and one left out would carry over from the case before.
        paint([&] {
            q->setFlipX(c.flipX);
            q->setFlipY(c.flipY);
            q->setZoom(c.zoom);
            q->setAngle(c.angle);
            q->setAlpha(c.alpha);
            q->draw(100, 100, c.source);
        });
        for (const Probe& p : c.probes)
            EXPECT_TRUE(nearColour(pixel(p.x, p.y), p.colour, 3))
                << "(" << p.x << ", " << p.y << ") is " << colourText(pixel(p.x, p.y)) << " not "
                << colourText(p.colour);
    }

    // The Vector2 form truncates toward zero.
    paint([&] {
        q->setFlipX(false);
        q->setFlipY(false);
        q->setZoom(1);
        q->setAngle(0);
        q->setAlpha(1);
        // Truncated to 100, the picture covers 100 to 115. Rounding to 101 would leave pixel (100,
        // 100) black and put white at 116.
        q->draw(Vector2(100.9f, 100.9f));
    });
    EXPECT_EQ(pixel(100, 100), kRed);
    EXPECT_EQ(pixel(115, 115), kWhite);
    EXPECT_EQ(pixel(116, 116), kBlack);
}

TEST_F(GraphicDrawing, TilingFillsTheAreaWithWholeCopiesAndCutPieces)
{
    // Every pixel says where in the picture it lies.
    const auto colourAt = [](int x, int y) {
        // The largest coordinate, 39, gives 234 and still fits a byte. Neighbouring pixels differ
        // by 6, more than the tolerance of 1 used below, so a copy shifted by a single pixel is
        // noticed.
        return argb(255, static_cast<unsigned>(x * 6), static_cast<unsigned>(y * 6), 200);
    };
    writePng(data("data/tile/t.png"), Picture::generate(40, 40, colourAt));
    walk("data\\tile\\");
    Graphic* t = picture("t.png");
    ASSERT_NE(t, nullptr);

    // 100 x 50 from (100, 50): two whole pictures and a 20 x 40 piece, then
    // two 40 x 10 pieces and a 20 x 10 corner.
    paint([&] { t->drawTiled(Rect(100.7f, 50.2f, 200.9f, 100.5f)); });
    Picture expected(800, 600, kBlack);
    // The modulo restarts the picture every 40 pixels from the area's corner: screen pixel (185,
    // 93) lies 85 and 43 in, so it shows picture pixel (5, 3).
    for (int y = 50; y < 100; ++y)
        for (int x = 100; x < 200; ++x) expected.at(x, y) = colourAt((x - 100) % 40, (y - 50) % 40);
    EXPECT_EQ(compareFrame(expected, 1, failureFolder(), "tiling"), "");

    // Nothing for an empty or negative area.
    paint([&] {
        // In turn: zero width, both sides negative, and a height of -1 with a valid width. Each
        // must be turned away on its own.
        t->drawTiled(Rect(300, 300, 300, 400));
        t->drawTiled(Rect(300, 300, 200, 200));
        t->drawTiled(Rect(300, 300, 400, 299));
    });
    EXPECT_EQ(compareFrame(Picture(800, 600, kBlack), 0, failureFolder(), "tiling-empty"), "");
}

TEST_F(GraphicDrawing, PiecesOfAnOpaquePictureAreCopiedOpaque)
{
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    // Pictures made from pixels are not blended for the cut pieces.
    resources->createGraphic("half", 40, 40, 0x80FF0000u, 0x80FF0000u, false);
    Graphic* half = picture("half");
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(half->isBlended());

    // Alpha 0x80 is 128 of 255, so pure red over black comes out as 128.
    const std::uint32_t blended = argb(255, 128, 0, 0);
    struct Probe {
        int x, y;
    };
    // Whole copies fill columns 300 to 379 in rows 300 to 339. The probes in pieces hit the cut
    // column on the right, the cut row below and the corner where both cuts meet.
    const Probe wholeCopies[] = {{305, 305}, {375, 335}};
    const Probe pieces[] = {{385, 305}, {305, 345}, {395, 349}};
    for (bool blendedPieces : {false, true}) {
        SCOPED_TRACE(blendedPieces ? "blended" : "opaque");
        // The flag changes the cut pieces alone: when false they show full red with the alpha
        // ignored, while the whole copies are blended in both rounds.
        half->setBlended(blendedPieces);
        paint([&] { half->drawTiled(Rect(300, 300, 400, 350)); });
        for (const Probe& p : wholeCopies) EXPECT_TRUE(nearColour(pixel(p.x, p.y), blended, 3));
        for (const Probe& p : pieces)
            EXPECT_TRUE(nearColour(pixel(p.x, p.y), blendedPieces ? blended : kRed, 3)) << colourText(pixel(p.x, p.y));
    }

    // A picture of no size tiles nothing (and does not divide by zero).
    resources->createGraphic("empty", 0, 0, kRed, kRed, false);
    paint([&] { picture("empty")->drawTiled(Rect(0, 0, 100, 100)); });
    EXPECT_EQ(pixel(50, 50), kBlack);
}

TEST_F(GraphicDrawing, APictureFromPixelsHasItsFrame)
{
    ResourceManager* resources = Singleton<ResourceManager>::instance();
    // The first colour fills the inside and the second draws a border one pixel thick, which
    // leaves 4 x 2 blue pixels within the 6 x 4 picture.
    resources->createGraphic("framed", 6, 4, kBlue, kWhite, true);
    Graphic* framed = picture("framed");
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(framed->getPath(), "");
    EXPECT_NO_THROW(framed->init());  // a picture from pixels may be initialised again
    EXPECT_EQ(framed->getWidth(), 6u);
    EXPECT_EQ(framed->getHeight(), 4u);
    paint([&] { framed->draw(500, 100); });
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool border = y == 0 || y == 3 || x == 0 || x == 5;
            EXPECT_EQ(pixel(500 + x, 100 + y), border ? kWhite : kBlue) << x << ", " << y;
        }
    }
    // The first column past the right edge stays black, so the picture is no wider than it
    // reports.
    EXPECT_EQ(pixel(506, 100), kBlack);

    // Registering the name again replaces it, as the walk does.
    resources->createGraphic("framed", 2, 2, kRed, kRed, true);
    // Fetched by name again, because framed was looked up before the second registration.
    EXPECT_EQ(picture("framed")->getWidth(), 2u);
    const auto entries = logEntries(logText());
    // The match is on the whole entry, including the leading 1: that the log helper puts before
    // the text, so a change of level or wording fails here.
    EXPECT_NE(std::find(entries.begin(), entries.end(),
                        "1:framed has been replaced due to name matching. Filenames in the resources directory tree "
                        "must be unique."),
              entries.end());
}

}  // namespace
