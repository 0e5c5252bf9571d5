#include "support/EngineFixture.h"

#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"

namespace vorl::testkit {

void EngineTest::SetUp()
{
    startHeadless(dir.path());
    beforeEngineInit();
    logger.init();
    Singleton<Engine>::create();
    engine()->setGuiToolkit(GuiManager::toolkit());
    DisplaySettings display;
    display.setTitle("Wendrath");
    engine()->setDisplaySettings(display);
    engine()->init();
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
