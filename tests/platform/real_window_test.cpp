// The window on a real X server of the test's own with no window manager (a
// bare X server, a kiosk): what the screen shows and where the pointer lands,
// windowed, in full screen and back.
#include <cstdlib>
#include <memory>
#include <optional>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"
#include "platform/KInputDevices.h"
#include "platform/Platform.h"
#include "support/XServer.h"

using namespace platform_test;

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// An environment variable set for the object's life.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) before_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (before_) setenv(name_, before_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> before_;
};

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        x_ = std::make_unique<vorl::testkit::XServer>(kScreenW, kScreenH);
        if (!x_->up()) GTEST_SKIP() << x_->why();
        plat::shutdown();
        display_ = std::make_unique<ScopedVariable>("DISPLAY", x_->display());
        driver_ = std::make_unique<ScopedVariable>("SDL_VIDEODRIVER", "x11");
        plat::test::Options o;
        o.programDir = programDir();
        o.appDataDir = programDir() + "appdata";
        o.headless = false;
        plat::test::configure(o);
        ASSERT_TRUE(KAppTools::init()) << plat::videoProblem();
        window_ = std::make_unique<KGameWindow>();
        ASSERT_TRUE(window_->createGameWindow(800, 600, 16, true, "real"));
    }
    void TearDown() override
    {
        window_.reset();
        plat::shutdown();
        driver_.reset();
        display_.reset();
        plat::test::reset();
        x_.reset();
    }

    // Blue with a green top left corner and a red bottom right one.
    void showFrame()
    {
        KGraphic::setClearColor(0, 0, 1, 1);
        KGraphic::setView(0, 0, 0, 1, true);
        KGraphic::drawRect(0, 0, 40, 40, 0, 255, 0, 1.0f);
        KGraphic::drawRect(760, 560, 800, 600, 255, 0, 0, 1.0f);
        window_->flipBackBuffer();
        grab();
    }
    void grab()
    {
        int w = 0, h = 0;
        ASSERT_TRUE(plat::test::grabScreen(w, h, screen_));
        ASSERT_EQ(w, kScreenW);
        ASSERT_EQ(h, kScreenH);
    }
    std::uint32_t shown(int x, int y) const { return screen_[static_cast<std::size_t>(y) * kScreenW + x] & 0xFFFFFFu; }

    // The frame pixel the pointer is over once it is moved to (x, y) of the
    // screen.
    std::pair<int, int> pointerAt(int x, int y)
    {
        plat::test::movePointerOnScreen(x, y);
        window_->processEvents();
        return {KInputDevices::getMouseX(), KInputDevices::getMouseY()};
    }

    // Windowed: the frame as it is, centred on the screen.
    void expectWindowed()
    {
        const int left = (kScreenW - 800) / 2, top = (kScreenH - 600) / 2;
        showFrame();
        EXPECT_EQ(shown(left + 10, top + 10), 0x00FF00u);
        EXPECT_EQ(shown(left + 400, top + 300), 0x0000FFu);
        EXPECT_EQ(shown(left + 795, top + 595), 0xFF0000u);
        EXPECT_EQ(shown(kScreenW - 5, kScreenH - 5), 0x000000u) << "the screen beside the window";
        EXPECT_EQ(pointerAt(left + 400, top + 300), std::make_pair(400, 300));
        EXPECT_EQ(pointerAt(left + 799, top + 599), std::make_pair(799, 599));
    }
    // Full screen: the frame fills the 4:3 screen, every corner of it.
    void expectFullScreen()
    {
        showFrame();
        EXPECT_EQ(shown(10, 10), 0x00FF00u);
        EXPECT_EQ(shown(kScreenW / 2, kScreenH / 2), 0x0000FFu);
        EXPECT_EQ(shown(kScreenW - 5, kScreenH - 5), 0xFF0000u) << "the frame's bottom right is cut off";
        EXPECT_EQ(pointerAt(kScreenW / 2, kScreenH / 2), std::make_pair(400, 300));
        EXPECT_EQ(pointerAt(kScreenW - 1, kScreenH - 1), std::make_pair(799, 599));
        EXPECT_EQ(pointerAt(0, 0), std::make_pair(0, 0));
    }

    std::unique_ptr<vorl::testkit::XServer> x_;
    std::unique_ptr<ScopedVariable> display_, driver_;
    std::unique_ptr<KGameWindow> window_;
    std::vector<std::uint32_t> screen_;
};

TEST_F(RealWindow, FullScreenAndBackShowTheWholeFrameWithoutAWindowManager)
{
    expectWindowed();
    ASSERT_TRUE(window_->setFullscreen(true));
    EXPECT_TRUE(window_->isFullscreen());
    expectFullScreen();
    ASSERT_TRUE(window_->setFullscreen(false));
    EXPECT_FALSE(window_->isFullscreen());
    expectWindowed();
}

// The configuration says full screen: the window opens so, and leaves it.
TEST_F(RealWindow, AWindowOpenedInFullScreenFillsTheScreenAndLeavesIt)
{
    ASSERT_TRUE(window_->createGameWindow(800, 600, 16, false, "real"));
    EXPECT_TRUE(window_->isFullscreen());
    expectFullScreen();
    ASSERT_TRUE(window_->setFullscreen(false));
    expectWindowed();
}

// Keeps the window inactive once it is: the focus SDL reports for the new
// window a moment after it opens must not end the wait.
bool staysInactive(void*, unsigned message, std::uintptr_t first, std::intptr_t)
{
    return !(message == K_MSG_ACTIVATEAPP && first != 0);
}

// A paused game stays on the screen: a window that waits inactive and is
// uncovered (by a closed dialog of another program, say) shows its last
// frame again instead of what covered it; windowed, the frame is in the
// window's surface, in full screen in a texture of its own.
class InactiveRealWindow : public RealWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(InactiveRealWindow, ShowsItsLastFrameWhenUncovered)
{
    ASSERT_TRUE(window_->setFullscreen(GetParam()));
    window_->setMessageHook(staysInactive);
    // The window's first exposures come after its first frame, which is
    // then drawn once more.
    showFrame();
    window_->processEvents();
    showFrame();
    const std::vector<std::uint32_t> before = screen_;
    plat::test::postActivation(false);
    window_->processEvents();
    ASSERT_TRUE(plat::test::coverScreen(300, 250, 300, 200));
    ASSERT_TRUE(plat::test::requestCloseThroughDisplay());
    // The same frame again: the flip shows nothing new and waits until the
    // close request ends the wait.
    const int drawn = plat::test::drawnFlipCount();
    showFrame();
    EXPECT_EQ(plat::test::drawnFlipCount(), drawn) << "the flip drew the frame anew";
    EXPECT_TRUE(window_->isQuitRequested());
    EXPECT_EQ(shown(450, 350), 0x0000FFu) << "what covered the window is left on the screen";
    EXPECT_TRUE(screen_ == before);
}

INSTANTIATE_TEST_SUITE_P(WindowedAndFullScreen, InactiveRealWindow, ::testing::Bool());

}  // namespace
