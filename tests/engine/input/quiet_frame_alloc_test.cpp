// A frame with no input and nothing changing allocates nothing. The
// allocation counter replaces the global operator new (and malloc) for the
// whole engine test program; it counts only between its start and its stop,
// and what the engine's code allocates is its count of operator new calls.
#include <gtest/gtest.h>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "support/EngineFixture.h"
#include "tools/headless/AllocationCounter.h"

namespace {

using namespace vorl;

class QuietFrame : public testkit::EngineTest {};

TEST_F(QuietFrame, AllocatesNothing)
{
    InputManager* input = Singleton<InputManager>::instance();
    for (int i = 0; i < 20; ++i)
        input->bind("keyb0." + std::string(1, char('a' + i)) + ".down", "b" + std::to_string(i), "");
    input->bind("mouse0.+x&keyb0.space.long", "long", "");
    // Something held and released before, so that the records are not new.
    plat::test::setKey(4, true);
    plat::test::setMouse(50, 60);
    frame();
    plat::test::setKey(4, false);
    frame();
    frame();

    headless::startCountingAllocations();
    for (int i = 0; i < 10; ++i) frame();
    headless::stopCountingAllocations();
    EXPECT_EQ(headless::countedAllocations().newCalls, 0);

    // The counter does count: a frame with a key going down allocates.
    plat::test::setKey(25, true);
    headless::startCountingAllocations();
    frame();
    headless::stopCountingAllocations();
    EXPECT_GT(headless::countedAllocations().newCalls, 0);
}

}  // namespace
