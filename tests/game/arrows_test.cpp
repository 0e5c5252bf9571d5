// The menu arrows' swing, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "game/Game.h"

namespace {

TEST(MenuArrows, SwingLeftBy25PixelsAndBackOncePerSecondEachWay)
{
    Game game;
    EXPECT_EQ(game.getArrowOffset(), 0.0f);
    const std::vector<float> expected = {-6.25f, -12.5f, -18.75f, -25.0f, -18.75f, -12.5f, -6.25f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        game.animateArrows(250);
        EXPECT_FLOAT_EQ(game.getArrowOffset(), expected[i]) << "frame " << i + 1;
        // "pm/arrow" sits at 725 at rest and at 700 at the far end.
        EXPECT_GE(game.getArrowOffset() + 725, 700.0f);
    }
    game.animateArrows(0);
    EXPECT_EQ(game.getArrowOffset(), 0.0f);
}

}  // namespace
