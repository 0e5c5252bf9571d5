// Shutting the platform down with objects still alive, and starting it again.
#include <memory>

#include "PlatformTestSupport.h"
#include "platform/KGraphic.h"
#include "platform/KSound.h"
#include "platform/KSystemInfo.h"
#include "platform/Platform.h"

using namespace platform_test;

namespace {

TEST(Lifecycle, ShutdownWithLiveObjectsThenStartAgain)
{
    ensurePlatform();
    plat::test::reset();
    std::uint32_t pixels[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
    auto window = std::make_unique<KGameWindow>();
    ASSERT_TRUE(window->createGameWindow(800, 600, 16, true, "t"));
    EXPECT_STRNE(plat::rendererName(), "");
    auto picture = std::make_unique<KGraphic>();
    ASSERT_TRUE(picture->makePictureFromArray(pixels, 2, 2, true));
    picture->blitAlphaRect(0, 0, 2, 2, 0, 0);  // makes its texture
    auto sound = std::make_unique<KSound>();

    plat::shutdown();
    plat::shutdown();  // a second call does nothing
    // What outlived the platform dies quietly, in any order.
    picture->blitAlphaRect(0, 0, 2, 2, 0, 0);
    window->processEvents();
    window->flipBackBuffer();
    sound.reset();
    window.reset();
    EXPECT_EQ(KGameWindow::current(), nullptr);

    ensurePlatform();
    KGameWindow again;
    ASSERT_TRUE(again.createGameWindow(800, 600, 16, true, "t"));
    plat::test::setFrameCapture(true);
    KGraphic::setView(0, 0, 0, 1, true);
    picture->blitAlphaRect(0, 0, 2, 2, 5, 5);
    again.flipBackBuffer();
    EXPECT_TRUE(pixelNear(6, 6, 0xFF0000));
    EXPECT_TRUE(pixelNear(7, 6, 0x000000));
    picture.reset();
    plat::test::reset();
}

TEST(Lifecycle, SystemInfoForTheLog)
{
    ensurePlatform();
    KSystemInfo info;
    // More than 4 GiB must not wrap: the count is 64 bits wide.
    EXPECT_GT(info.getTotalMemory(), std::uint64_t{1} << 26);
    EXPECT_EQ(info.getTotalMemory() % (std::uint64_t{1} << 20), 0u);
    EXPECT_EQ(info.getDisplayDevice(), "dummy");
    const KOsVersion os = info.getOsVersion();
    EXPECT_EQ(os.platform, 0);
    EXPECT_EQ(os.platformId, 0);
    EXPECT_EQ(os.servicePack.rfind("Linux ", 0), 0u) << os.servicePack;
    EXPECT_GT(os.major, 0);
    (void)info.getSoundDevice();  // may be empty; must not fail
}

}  // namespace
