#pragma once
// A running engine as the game starts it, headless on a fake clock: a
// logger registers first (opening the log), then the Engine is made and
// initialised with the game's display request.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Singleton.h"
#include "support/TestSupport.h"

namespace vorl::testkit {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs after the platform has started and before the Engine is made:
    // the place for devices that the managers look at in their init
    // (a joystick plugged in before start-up).
    virtual void beforeEngineInit() {}

    Engine* engine() { return Singleton<Engine>::instance(); }
    std::string logText() const { return readFile(dir.file("VORL.log.html")); }
    // One frame as the game runs it.
    void frame();

    TempDir dir;
    Logger logger;
};

}  // namespace vorl::testkit
