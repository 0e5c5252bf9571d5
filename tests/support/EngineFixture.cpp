/*
 * Starts and stops a headless engine around a test; TearDown destroys the Engine before it
 * releases the logger, so the logger outlasts the Engine's shutdown.
 */
#include "support/EngineFixture.h"

#include "engine/core/Singleton.h"
#include "tools/headless/HeadlessStart.h"

namespace vorl::testkit {

void EngineTest::SetUp()
{
    startHeadless(dir.path());
    beforeEngineInit();
    logger.init();
    headless::startEngine("Wendrath");
}

void EngineTest::TearDown()
{
    if (Singleton<Engine>::isCreated()) Singleton<Engine>::destroy();
    logger.release();
}

void EngineTest::frame()
{
    engine()->update(engine()->getTime());
    engine()->render();
}

}  // namespace vorl::testkit
