/*
 * Sets the engine up to capture the frames it paints, with time under the test's control, and
 * starts resource walks by folder.
 */
#include "support/SceneFixture.h"

#include "Headless.h"
#include "KAppTools.h"
#include "engine/resources/ResourceManager.h"

namespace vorl::testkit {

void SceneTest::SetUp()
{
    EngineTest::SetUp();
    plat::test::setFrameCapture(true);
    plat::test::setPacing(plat::test::Pacing::Manual);
}

void SceneTest::walk(const std::string& folder)
{
    Singleton<ResourceManager>::instance()->load(KAppTools::makeFilePath(folder), false);
}

void SceneTest::frameAfter(std::uint32_t milliseconds)
{
    // The clock moves first, so the frame that follows already runs at the new time.
    plat::test::advance(milliseconds);
    frame();
}

std::uint32_t SceneTest::pixel(int x, int y) const { return plat::test::pixel(x, y); }

std::string SceneTest::failureFolder() { return std::string(VORL_TEST_BUILD_DIR) + "/test-failures"; }

}  // namespace vorl::testkit
