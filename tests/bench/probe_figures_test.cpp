// The rules by which bench/figures.sh reads "menu drawn" from a window's
// captures and frame figures from a frame-time log.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "probe_figures.h"

namespace {

// A window of 4 x 3 blocks, filled by a function of the pixel and the time.
constexpr int kWidth = 4 * probe::kBlock, kHeight = 3 * probe::kBlock;
using Look = std::function<std::uint32_t(int x, int y, double ms)>;

// Captures every 20 ms from `from` to `to`, as the probe takes them.
std::vector<probe::Capture> watch(const Look& look, double from = 0, double to = 3000, int width = kWidth,
                                  int height = kHeight)
{
    std::vector<probe::Capture> caps;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (double ms = from; ms <= to; ms += 20) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = look(x, y, ms);
        caps.push_back(probe::captureOf(pixels.data(), width, height, static_cast<std::size_t>(width) * 4, ms));
    }
    return caps;
}

// The settled menu: a picture that differs from pixel to pixel.
std::uint32_t menu(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((x * 37 + y * 101) & 0xFFFFFF); }

double drawnAt(const std::vector<probe::Capture>& caps, const probe::Settling& s) { return caps[s.from].ms; }

TEST(MenuDrawn, IsTheFirstCaptureFromWhichOnTheWindowIsTheMenu)
{
    struct Case {
        const char* what;
        Look look;
        double drawn;
        int animated;
    };
    const Case cases[] = {
        {"a blank grey window, then the menu",
         [](int x, int y, double ms) { return ms < 120 ? 0xFFBEBEBEu : menu(x, y); }, 120, 0},
        {"a fade-in from black counts up to its last step",
         [](int x, int y, double ms) {
             const std::uint32_t m = menu(x, y), level = ms >= 500 ? 255 : static_cast<std::uint32_t>(ms * 255 / 500);
             const auto channel = [&](int shift) { return (((m >> shift) & 0xFF) * level / 255) << shift; };
             return 0xFF000000u | channel(16) | channel(8) | channel(0);
         },
         500, 0},
        {"one pixel that comes late is part of the menu",
         [](int x, int y, double ms) { return x == 5 && y == 5 && ms >= 300 ? 0xFFFFFFFFu : menu(x, y); }, 300, 0},
        {"a block that blinks all along is left out",
         [](int x, int y, double ms) {
             const bool blink = x >= 48 && y < 16 && static_cast<int>(ms / 40) % 2 == 1;
             return ms < 100 ? 0xFF000000u : blink ? 0xFFFF0000u : menu(x, y);
         },
         100, 1},
    };
    for (const Case& c : cases) {
        const std::vector<probe::Capture> caps = watch(c.look);
        const probe::Settling s = probe::settle(caps, 1000);
        EXPECT_DOUBLE_EQ(drawnAt(caps, s), c.drawn) << c.what;
        EXPECT_EQ(s.animated, c.animated) << c.what;
        EXPECT_TRUE(s.settled) << c.what;
    }
}

TEST(MenuDrawn, AWindowWhoseAnimationMovesAboutNeverSettles)
{
    // A figure that steps to the next block every 700 ms: the block it left
    // 1.6 s before the end is not among those that changed in the last
    // second, and came to its last look a moment before them.
    const auto caps = watch([](int x, int y, double ms) {
        const int at = static_cast<int>(ms / 700) % 12;
        return (y / probe::kBlock) * 4 + x / probe::kBlock == at ? 0xFF00FF00u : menu(x, y);
    });
    const probe::Settling s = probe::settle(caps, 1000);
    EXPECT_FALSE(s.settled);
    EXPECT_DOUBLE_EQ(drawnAt(caps, s), 1400);
}

TEST(MenuDrawn, CapturesOfAnotherSizeAreNotTheMenu)
{
    std::vector<probe::Capture> caps = watch([](int, int, double) { return 0xFF000000u; }, 0, 180, 32, 32);
    const std::vector<probe::Capture> menuCaps = watch([](int x, int y, double) { return menu(x, y); }, 200, 3000);
    caps.insert(caps.end(), menuCaps.begin(), menuCaps.end());
    const probe::Settling s = probe::settle(caps, 1000);
    EXPECT_DOUBLE_EQ(drawnAt(caps, s), 200);
    EXPECT_TRUE(s.settled);
}

// A frame-time log as bench/frame_log.cpp writes it.
class FrameLogText {
public:
    // A frame starting at ms, working for work ms, presented or not, and
    // waiting for the next frame unless told otherwise.
    FrameLogText& frame(double ms, double work, bool presented = true, bool waits = true)
    {
        add('F', ms);
        if (presented) add('P', ms + work * 0.9);
        if (waits) {
            add('W', ms + work);
            add('w', ms + work + 0.5);
        }
        return *this;
    }
    probe::FrameLog read() const
    {
        std::istringstream in(text_.str());
        return probe::readFrameLog(in);
    }

private:
    void add(char kind, double ms) { text_ << kind << " " << static_cast<long long>(ms * 1e6) << "\n"; }
    std::ostringstream text_;
};

TEST(FrameFigures, TimeTheMainLoopFromFrameOneOn)
{
    // Frame 0 is the splash, then the data tree loads for 100 ms; then 100
    // frames at 60 Hz, one in ten not presented, two of them slow: one of
    // 12 ms, one of 20 ms that runs into the next frame's slot with no wait.
    const double period = 1000.0 / 60;
    FrameLogText text;
    text.frame(0, 5);
    double t = 105;
    for (int k = 1; k <= 100; ++k) {
        const double work = k == 40 ? 12 : k == 70 ? 20 : 2;
        text.frame(t, work, k % 10 != 5, k != 70);
        t += k == 70 ? 20 : period;
    }
    // The run ends in the middle of a frame.
    text.frame(t, 1, false, false);
    const probe::FrameLog log = text.read();
    EXPECT_NEAR(log.firstShown, 4.5, 1e-6);
    EXPECT_NEAR(log.loopShown, 105 + 1.8, 1e-6);

    const probe::FrameFigures f = probe::frameFigures(log);
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(f.frames, 100u) << "the last frame's work has no end in the log";
    EXPECT_EQ(f.worstFrame, 70u);
    EXPECT_NEAR(f.worst, 20, 1e-6) << "a frame with no wait works until the next one starts";
    EXPECT_EQ(f.over8, 2);
    EXPECT_EQ(f.overBudget, 1);
    EXPECT_NEAR(f.startMedian, period, 1e-3);
    EXPECT_NEAR(f.startMax, 20, 1e-3) << "the load before frame 1 is no interval";
    EXPECT_EQ(f.missed, 0);
    EXPECT_NEAR(f.drawnMedian, 2, 1e-6);
    EXPECT_NEAR(f.drawnP99, 20, 1e-6);
}

TEST(FrameFigures, ASkippedSlotIsMissed)
{
    FrameLogText text;
    text.frame(0, 5).frame(100, 2).frame(116.7, 2).frame(150, 2).frame(166.7, 2);
    const probe::FrameFigures f = probe::frameFigures(text.read());
    ASSERT_TRUE(f.valid);
    EXPECT_EQ(f.missed, 1);
    EXPECT_NEAR(f.startMax, 33.3, 1e-6);
}

TEST(FrameFigures, TooShortALogHasNone)
{
    FrameLogText text;
    text.frame(0, 5).frame(100, 2);
    EXPECT_FALSE(probe::frameFigures(text.read()).valid);
}

TEST(FrameFigures, TheWorstFrameIsPlacedAfterWhatTheRecordShowedLast)
{
    const std::string record =
        "0 show SplashScreen\n0 hide SplashScreen\n0 show MainMenu\n0 music menu.music.ogg 100\n"
        "279 hide MainMenu\n279 game arcade difficulty 1\n279 show InGame\n279 dialog Tip\n"
        "300 sound a.ogg 100\n343 show ReadyGo\n";
    const struct {
        std::size_t frame;
        const char* where;
    } cases[] = {{279, "game-arcade+show-InGame+dialog-Tip@0"},
                 {290, "game-arcade+show-InGame+dialog-Tip@11"},
                 {343, "show-ReadyGo@0"},
                 {10, "show-MainMenu@10"}};
    for (const auto& c : cases) {
        std::istringstream in(record);
        EXPECT_EQ(probe::lastShownBefore(in, c.frame), c.where) << c.frame;
    }
    std::istringstream none("");
    EXPECT_EQ(probe::lastShownBefore(none, 5), "-");
}

}  // namespace
