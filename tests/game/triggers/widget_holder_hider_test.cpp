// The timed hiding of a screen, with the menu music after it.
#include <gtest/gtest.h>

#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/core/Screens.h"
#include "game/triggers/WidgetHolderHider.h"
#include "support/GameFixture.h"

namespace {

using namespace vorl::testkit;
using vorl::Singleton;

class Hider : public GameTest {};

TEST_F(Hider, HidesItsScreenAfterTheDelayAndStartsTheMenuMusic)
{
    Singleton<vorl::SoundManager>::instance()->stop("menu.music.ogg");
    showScreen("HighScores");
    // Takes away the sounds noted so far, so that the exact list compared after the hiding holds
    // only what the trigger started.
    takeSounds();
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new WidgetHolderHider(findScreen("HighScores"), 500));
    const std::uint32_t start = vorl::Trigger::gameTime();
    std::uint32_t hidden = 0;
    ASSERT_TRUE(framesUntil(
        [&] {
            // Overwritten at each check that still sees the screen, so it ends as the elapsed time
            // of the last such check, not of the first that finds the screen gone.
            if (screenShown("HighScores")) hidden = vorl::Trigger::gameTime() - start;
            return !screenShown("HighScores");
        },
        60));
    EXPECT_GE(hidden, 500u);
    // With the bound above, 500 to 516 pass: the last sighting may come at most 16 after the
    // delay.
    EXPECT_LT(hidden, 517u);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"menu.music.ogg"}));
    // Without a screen it only starts the music.
    Singleton<vorl::SoundManager>::instance()->stop("menu.music.ogg");
    Singleton<vorl::TriggerManager>::instance()->addTrigger(new WidgetHolderHider(nullptr, 0));
    frames(2);
    // The earlier comparison already emptied the list, so this single entry is a second start.
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"menu.music.ogg"}));
}

}  // namespace
