/*
 * Cuts a region out of a screenshot and either stores it as the reference picture or compares it
 * pixel by pixel with the stored one. The environment decides which of the two happens, on every
 * call. Pixels lie row by row in both pictures, so one index names the same point in each, and a
 * failed comparison leaves the region behind as a picture.
 */
#include "support/References.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Headless.h"

namespace vorl::testkit {

namespace {

namespace fs = std::filesystem;

fs::path referencePath(const std::string& folder, const std::string& name)
{
    return fs::path(VORL_TEST_SOURCE_DIR) / "tests" / "acceptance" / "references" / folder / (name + ".png");
}

// The largest difference over the three colour channels, with the top byte left out. For
// 0xFF102030 and 0xFF142028 the channels differ by 4, 0 and 8, so the gap is 8.
int channelGap(std::uint32_t a, std::uint32_t b)
{
    int gap = 0;
    for (int shift : {16, 8, 0}) {
        const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        if (d > gap) gap = d;
    }
    return gap;
}

}  // namespace

// Unset, empty and "0" mean compare; every other value, even "no", means write.
bool updatingReferences()
{
    const char* update = std::getenv("VORL_UPDATE_REFERENCES");
    return update != nullptr && *update != '\0' && std::string(update) != "0";
}

::testing::AssertionResult matchesReference(const Shot& shot, const std::string& folder, const Region& region,
                                            int tolerance)
{
    const std::string what = folder + "/" + region.name;
    if (!shot.ok()) return ::testing::AssertionFailure() << what << ": the screenshot could not be read";
    // Comes before the pixel loop, so at() is asked only for points within the 800 x 600 frame.
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 || region.x + region.width > 800 ||
        region.y + region.height > 600)
        return ::testing::AssertionFailure() << what << ": the region lies outside the frame";

    // The top byte is set to full in every pixel, so a saved picture is opaque whatever the
    // screenshot holds there.
    std::vector<std::uint32_t> seen;
    seen.reserve(static_cast<std::size_t>(region.width) * static_cast<std::size_t>(region.height));
    for (int y = region.y; y < region.y + region.height; ++y)
        for (int x = region.x; x < region.x + region.width; ++x) seen.push_back(0xFF000000u | shot.at(x, y));

    const fs::path path = referencePath(folder, region.name);
    // Stands after the checks of the shot and the region, so an unreadable screenshot cannot
    // replace a good reference.
    if (updatingReferences()) {
        fs::create_directories(path.parent_path());
        if (!plat::test::savePicture(path.string(), region.width, region.height, seen))
            return ::testing::AssertionFailure() << what << ": the reference could not be written to " << path;
        std::printf("reference written: %s\n", path.string().c_str());
        return ::testing::AssertionSuccess();
    }

    int width = 0, height = 0;
    std::vector<std::uint32_t> reference;
    if (!plat::test::loadPicture(path.string(), width, height, reference))
        return ::testing::AssertionFailure()
               << what << ": no reference picture at " << path << " (make references writes it)";
    // The loop below indexes the reference by the size of the region, so both must have the same
    // measures, not just as many pixels.
    if (width != region.width || height != region.height)
        return ::testing::AssertionFailure() << what << ": the reference is " << width << " x " << height
                                             << ", the region " << region.width << " x " << region.height;

    std::size_t differing = 0;
    int firstX = -1, firstY = -1, worst = 0;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const int gap = channelGap(seen[i], reference[i]);
        if (gap <= tolerance) continue;
        if (differing++ == 0) {
            // Turns the index back into frame coordinates: in a region at (100, 50) that is 40
            // wide, index 85 is column 5 of row 2, so (105, 52).
            firstX = region.x + static_cast<int>(i % static_cast<std::size_t>(region.width));
            firstY = region.y + static_cast<int>(i / static_cast<std::size_t>(region.width));
        }
        if (gap > worst) worst = gap;
    }
    // A few pixels of an edge may round the other way on another build of
    // the libraries; a changed look moves far more.
    if (differing * 200 <= seen.size()) return ::testing::AssertionSuccess();

    const fs::path kept = fs::path(VORL_TEST_BUILD_DIR) / "test-failures" / folder;
    fs::create_directories(kept);
    plat::test::savePicture((kept / (region.name + ".seen.png")).string(), region.width, region.height, seen);
    return ::testing::AssertionFailure() << what << ": " << differing << " of " << seen.size()
                                         << " pixels differ from the reference by more than " << tolerance
                                         << " (the first at (" << firstX << ", " << firstY << "), at most " << worst
                                         << "); the region as seen is in " << kept;
}

::testing::AssertionResult matchesReference(const std::string& screenshot, const std::string& folder,
                                            const Region& region, int tolerance)
{
    return matchesReference(Shot(screenshot), folder, region, tolerance);
}

}  // namespace vorl::testkit
