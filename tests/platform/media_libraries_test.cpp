// SDL_image and SDL_mixer are opened by their first call, not when the
// program starts, so the window does not wait for them and their codecs.
// ctest runs every test in a process of its own; run with others, this one
// is skipped.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "support/TestSupport.h"

namespace {

bool mapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(library) != std::string::npos) return true;
    return false;
}

TEST(MediaLibraries, AreOpenedByTheirFirstCallAndThenWork)
{
    if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1)
        GTEST_SKIP() << "other tests of this process may have used them already: run this test alone, as ctest does";
    EXPECT_FALSE(mapped("libSDL2_image"));
    EXPECT_FALSE(mapped("libSDL2_mixer"));

    vorl::testkit::TempDir dir;
    const std::string file = dir.path() + "/picture.png";
    const std::vector<std::uint32_t> pixels = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u};
    ASSERT_TRUE(plat::test::savePicture(file, 2, 2, pixels));
    EXPECT_TRUE(mapped("libSDL2_image"));
    EXPECT_FALSE(mapped("libSDL2_mixer"));

    int width = 0, height = 0;
    std::vector<std::uint32_t> back;
    ASSERT_TRUE(plat::test::loadPicture(file, width, height, back));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(back, pixels);
}

}  // namespace
