// The window: frame cap on the fake clock, window messages and the blocking
// flip, fade, clear colour and full screen.
#include <cmath>
#include <stdexcept>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"
#include "platform/KInputDevices.h"

using namespace platform_test;

namespace {

struct Message {
    unsigned message;
    std::uintptr_t first;
    int flipsSoFar;
};

std::vector<Message> g_messages;
bool g_hookAnswer = true;

// Records the messages the game acts on; the platform's other window events
// (0x8000 + its event type: shown, exposed, ...) are passed on and ignored here.
bool recordingHook(void*, unsigned message, std::uintptr_t first, std::intptr_t)
{
    if (message < 0x8000u) g_messages.push_back({message, first, plat::test::flipCount()});
    return g_hookAnswer;
}

class WindowMessages : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        g_messages.clear();
        g_hookAnswer = true;
        window->setMessageHook(recordingHook);
    }
};

TEST_F(WindowTest, FrameCapHoldsSixtyFramesInOneSecondWithoutCatchingUp)
{
    window->setMaxFrameRate(60);
    std::vector<std::uint32_t> times;
    for (int i = 0; i < 60; ++i) {
        window->flipBackBuffer();
        times.push_back(KAppTools::getMilliseconds());
    }
    EXPECT_EQ(times.back(), 1000u);
    std::uint32_t previous = 0;
    for (std::uint32_t t : times) {
        EXPECT_TRUE(t - previous == 16 || t - previous == 17) << "frame of " << (t - previous) << " ms";
        previous = t;
    }

    // A slow frame: the flip after it does not wait, and the next frame is a
    // whole frame long again rather than a short catch-up one.
    plat::test::advance(100);
    window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 1100u);
    window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 1117u);
    window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 1134u);
}

TEST_F(WindowTest, NoCapAndManualPacingLeaveTheClockAlone)
{
    window->setMaxFrameRate(0);
    for (int i = 0; i < 10; ++i) window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 0u);

    window->setMaxFrameRate(60);
    plat::test::setPacing(plat::test::Pacing::Manual);
    for (int i = 0; i < 10; ++i) window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 0u);
    EXPECT_EQ(plat::test::flipCount(), 20);

    // Setting the clock starts the frame over from the new time.
    plat::test::setPacing(plat::test::Pacing::AdvanceToDeadline);
    plat::test::setTime(5000);
    window->flipBackBuffer();
    EXPECT_EQ(KAppTools::getMilliseconds(), 5017u);
}

TEST_F(WindowMessages, FocusLossBlocksTheFlipUntilTheScriptActivates)
{
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("0 deactivate\n3 activate\n5 close\n", "s.txt", error)) << error;
    window->processEvents();
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].message, K_MSG_ACTIVATEAPP);
    EXPECT_EQ(g_messages[0].first, 0u);

    // The flip waits; frames 1 to 3 of the script pass inside it.
    window->flipBackBuffer();
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1].message, K_MSG_ACTIVATEAPP);
    EXPECT_EQ(g_messages[1].first, 1u);
    EXPECT_FALSE(window->isQuitRequested());

    window->processEvents();  // frame 4
    EXPECT_FALSE(window->isQuitRequested());
    window->processEvents();  // frame 5
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[2].message, K_MSG_CLOSE);
    EXPECT_TRUE(window->isQuitRequested());
}

TEST_F(WindowMessages, CloseWhileInactiveEndsTheWait)
{
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("0 deactivate\n2 close\n", "s.txt", error)) << error;
    window->processEvents();
    window->flipBackBuffer();
    EXPECT_TRUE(window->isQuitRequested());
    ASSERT_EQ(g_messages.size(), 2u);
    EXPECT_EQ(g_messages[1].message, K_MSG_CLOSE);
    EXPECT_EQ(g_messages[1].flipsSoFar, 1);
}

TEST_F(WindowMessages, InactiveWithNothingToWakeItThrowsInsteadOfHanging)
{
    plat::test::postActivation(false);
    window->processEvents();
    EXPECT_THROW(window->flipBackBuffer(), std::logic_error);
    // A script's own words name it.
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText("1 deactivate\n", "s.txt", error)) << error;
    plat::test::postActivation(true);
    window->processEvents();
    window->processEvents();
    try {
        window->flipBackBuffer();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "The script s.txt leaves the window inactive with no step to activate it again: the "
                     "game would wait for ever.");
    }
}

TEST_F(WindowMessages, PostedEventsAreDeliveredInOrderByTheNextProcessEvents)
{
    plat::test::postActivation(false);
    plat::test::postActivation(true);
    plat::test::postClose();
    EXPECT_TRUE(g_messages.empty());
    window->processEvents();
    ASSERT_EQ(g_messages.size(), 3u);
    EXPECT_EQ(g_messages[0].message, 28u);
    EXPECT_EQ(g_messages[0].first, 0u);
    EXPECT_EQ(g_messages[1].message, 28u);
    EXPECT_EQ(g_messages[1].first, 1u);
    EXPECT_EQ(g_messages[2].message, 0x0010u);
    EXPECT_TRUE(window->isQuitRequested());
    window->flipBackBuffer();  // active again: does not block
}

// A tap on a touchpad or a quick click can be pressed and let go between two
// frames: the state SDL keeps then says "up" before the frame reads it.
// The events of a tap are queued here with SDL's state left as it was.
TEST_F(WindowMessages, APressLetGoWithinOneFrameIsHeldForThatFrameOnly)
{
    plat::test::postTap(1, 44);  // the left button, and SDL's scancode of space
    EXPECT_FALSE(KInputDevices::isLeftButtonDown());

    window->processEvents();
    EXPECT_TRUE(KInputDevices::isLeftButtonDown());
    EXPECT_TRUE(KInputDevices::isKeyDown(4));  // space
    EXPECT_FALSE(KInputDevices::isRightButtonDown());
    EXPECT_FALSE(KInputDevices::isKeyDown(24));  // escape
    EXPECT_TRUE(g_messages.empty()) << "a press is input, not a window message";

    window->processEvents();
    EXPECT_FALSE(KInputDevices::isLeftButtonDown());
    EXPECT_FALSE(KInputDevices::isKeyDown(4));

    plat::test::postTap(3, 0);
    window->processEvents();
    EXPECT_TRUE(KInputDevices::isRightButtonDown());
    EXPECT_FALSE(KInputDevices::isLeftButtonDown());
}

// A quick hand presses and moves on before the frame reads the mouse: the
// press keeps where it went down, for its frame.
TEST_F(WindowMessages, APressKeepsWhereItWentDownForItsFrame)
{
    // "x,y" for the button's press of this frame, "none" without one.
    const auto pressOf = [](bool left) {
        int x = 0, y = 0;
        if (!KInputDevices::getPressPosition(left, x, y)) return std::string("none");
        return std::to_string(x) + "," + std::to_string(y);
    };
    plat::test::postTap(1, 0, 300, 200);
    window->processEvents();
    EXPECT_EQ(pressOf(true), "300,200");
    EXPECT_EQ(pressOf(false), "none");

    window->processEvents();
    EXPECT_EQ(pressOf(true), "none");

    // Two presses of one button in a frame: the first is where it went down.
    plat::test::postTap(3, 0, 10, 20);
    plat::test::postTap(3, 0, 50, 60);
    window->processEvents();
    EXPECT_EQ(pressOf(false), "10,20");
    EXPECT_EQ(pressOf(true), "none");
}

TEST_F(WindowMessages, AFalseHookAnswerSkipsTheWindowsOwnHandling)
{
    g_hookAnswer = false;
    plat::test::postActivation(false);
    plat::test::postClose();
    window->processEvents();
    EXPECT_EQ(g_messages.size(), 2u);
    EXPECT_FALSE(window->isQuitRequested());
    window->flipBackBuffer();  // still active: does not block
}

TEST_F(WindowTest, FadeDarkensTheShownFrameAndIsClamped)
{
    struct Case {
        float level;
        float expectedLevel;
        std::uint32_t white;  // white frame as shown
        int tolerance;
    };
    // clang-format off
    const Case cases[] = {
        {1.0f, 1.0f, 0xFFFFFF, 0}, {0.5f, 0.5f, 0x808080, 2}, {0.25f, 0.25f, 0x404040, 2},
        {0.0f, 0.0f, 0x000000, 0}, {2.0f, 1.0f, 0xFFFFFF, 0}, {-1.0f, 0.0f, 0x000000, 0},
        {std::nanf(""), 0.0f, 0x000000, 0},   // NaN keeps the level before
    };
    // clang-format on
    KGraphic::setClearColor(1, 1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        window->setFadeLevel(c.level);
        EXPECT_EQ(window->getFadeLevel(), c.expectedLevel);
        KGraphic::setView(0, 0, 0, 1, true);
        window->flipBackBuffer();
        EXPECT_TRUE(pixelNear(0, 0, c.white, c.tolerance));
        EXPECT_TRUE(pixelNear(799, 599, c.white, c.tolerance));
    }
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(WindowTest, ClearColourFillsTheWholeFrame)
{
    KGraphic::setClearColor(1, 0, 0, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::frameWidth(), 800);
    EXPECT_EQ(plat::test::frameHeight(), 600);
    EXPECT_TRUE(pixelNear(0, 0, 0xFF0000));
    EXPECT_TRUE(pixelNear(400, 300, 0xFF0000));
    EXPECT_TRUE(pixelNear(799, 599, 0xFF0000));
    KGraphic::setClearColor(0, 0, 0, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    window->flipBackBuffer();
    EXPECT_TRUE(pixelNear(400, 300, 0x000000));
}

TEST_F(WindowTest, FullScreenAndBackKeepTheLogicalFrame)
{
    EXPECT_TRUE(window->setFullscreen(true));
    KGraphic::setClearColor(0, 0, 1, 1);
    KGraphic::setView(0, 0, 0, 1, true);
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::frameWidth(), 800);
    EXPECT_TRUE(pixelNear(799, 599, 0x0000FF));
    EXPECT_TRUE(window->setFullscreen(false));
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::frameHeight(), 600);
    KGraphic::setClearColor(0, 0, 0, 1);
}

// Windowed, the frame is drawn straight into the window; in full screen it
// is drawn apart and scaled into the larger window. Both give the same frame.
TEST_F(WindowTest, FullScreenAndWindowedDrawTheSameFrame)
{
    auto drawAndFlip = [this] {
        KGraphic::setClearColor(0, 0, 1, 1);
        KGraphic::setView(0, 0, 0, 1, true);
        KGraphic::drawRect(10, 10, 30, 20, 255, 0, 0, 0.5f);
        window->setFadeLevel(0.75f);
        window->flipBackBuffer();
        return plat::test::lastFrame();
    };
    const std::vector<std::uint32_t> windowed = drawAndFlip();
    EXPECT_TRUE(pixelNear(10, 10, 0x600060, 2));  // half red over blue, then darkened to 3/4
    ASSERT_TRUE(window->setFullscreen(true));
    EXPECT_EQ(drawAndFlip(), windowed);
    ASSERT_TRUE(window->setFullscreen(false));
    EXPECT_EQ(drawAndFlip(), windowed);
    window->setFadeLevel(1);
    KGraphic::setClearColor(0, 0, 0, 1);
}

TEST_F(WindowTest, AccelerationAnswerAndItsTestSwitch)
{
    EXPECT_TRUE(window->isHardwareAccelerated());
    plat::test::forceNoAcceleration(true);
    EXPECT_FALSE(window->isHardwareAccelerated());
    plat::test::forceNoAcceleration(false);
    EXPECT_TRUE(window->isHardwareAccelerated());
    EXPECT_EQ(KGameWindow::current(), window);
}

}  // namespace

// OpenGL that runs on the CPU gets SDL's software renderer instead; a GPU
// whose name merely mentions LLVM (a Radeon's shader compiler) does not.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererString)
{
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"zink (lavapipe)", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", false},
        {"virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics (TGL GT2), OpenGL 4.6))", false},
    };
    for (const auto& c : cases) EXPECT_EQ(plat::test::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

namespace {

// A frame made of the draws of the frame on the screen is not drawn or
// shown again; any change, a new fade, another window size or a picture
// gone mid-frame draws it. The shown pixels are the same either way.
TEST_F(WindowTest, AFrameLikeTheOneOnTheScreenIsNotDrawnAgain)
{
    std::uint32_t pixels[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    KGraphic red;
    ASSERT_TRUE(red.makePictureFromArray(pixels, 2, 2, true));
    auto frame = [&](int x) {
        KGraphic::setClearColor(0, 0, 0, 1);
        KGraphic::setView(0, 0, 0, 1, true);
        red.blitAlphaRect(0, 0, 2, 2, x, 10);
        KGraphic::drawRect(50, 50, 60, 60, 0, 255, 0, 0.5f);
        window->flipBackBuffer();
        return plat::test::drawnFlipCount();
    };
    EXPECT_EQ(frame(10), 1);
    const std::vector<std::uint32_t> first = plat::test::lastFrame();
    EXPECT_EQ(frame(10), 1);
    EXPECT_EQ(frame(10), 1);
    EXPECT_EQ(plat::test::flipCount(), 3);
    EXPECT_EQ(plat::test::lastFrame(), first);
    EXPECT_TRUE(pixelNear(10, 10, 0xFF0000));

    EXPECT_EQ(frame(11), 2);
    EXPECT_TRUE(pixelNear(10, 10, 0x000000));
    EXPECT_TRUE(pixelNear(12, 10, 0xFF0000));
    window->setFadeLevel(0.5f);
    EXPECT_EQ(frame(11), 3);
    EXPECT_TRUE(pixelNear(12, 10, 0x800000, 1));
    window->setFadeLevel(1.0f);
    EXPECT_EQ(frame(11), 4);
    ASSERT_TRUE(window->setFullscreen(true));
    EXPECT_EQ(frame(11), 5);
    ASSERT_TRUE(window->setFullscreen(false));
    EXPECT_EQ(frame(11), 6);
    EXPECT_EQ(frame(11), 6);

    // Drawn, then gone before the flip: it is on the frame all the same.
    std::uint32_t blue[1] = {0xFF0000FFu};
    {
        KGraphic brief;
        ASSERT_TRUE(brief.makePictureFromArray(blue, 1, 1, true));
        KGraphic::setView(0, 0, 0, 1, true);
        brief.blitAlphaRect(0, 0, 1, 1, 100, 100);
    }
    window->flipBackBuffer();
    EXPECT_EQ(plat::test::drawnFlipCount(), 7);
    EXPECT_TRUE(pixelNear(100, 100, 0x0000FF));
}

}  // namespace
