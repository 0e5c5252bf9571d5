// The Puzzle board's layout: the slot indices, the rule for each colour, and
// finished layouts over many seeds.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/PuzzleLayout.h"
#include "game/core/Random.h"

namespace {

using Layout = std::vector<std::pair<int, int>>;

int colour(const Layout& layout, int ring, int slot)
{
    return layout[std::size_t(puzzleLayoutIndex(ring, slot))].second;
}

TEST(PuzzleLayout, SlotIndicesWrapOneRingEitherWay)
{
    const int cases[][3] = {
        {0, 0, 0},   {0, 19, 19}, {0, -1, 19}, {0, 20, 0},  {1, 0, 20},  {1, -1, 39}, {1, 20, 20},
        {1, 19, 39}, {2, 0, 40},  {2, 39, 79}, {2, -1, 79}, {2, 40, 40}, {3, 0, -1},  {-1, 5, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(puzzleLayoutIndex(c[0], c[1]), c[2]) << c[0] << ", " << c[1];
}

// Checks the finished board the way the player meets it: no ring holds three
// alike in consecutive holes (round the ring too), and no column across the
// three rings matches.
void expectNoReadyMatch(const Layout& layout)
{
    ASSERT_EQ(layout.size(), 80u);
    const int lengths[] = {20, 20, 40};
    for (int ring = 0; ring < 3; ++ring) {
        for (int s = 0; s < lengths[ring]; ++s) {
            const int a = colour(layout, ring, s), b = colour(layout, ring, s + 1), c = colour(layout, ring, s + 2);
            EXPECT_FALSE(a == b && b == c) << "ring " << ring << " slots " << s << ".." << s + 2;
        }
    }
    for (int s = 0; s < 20; ++s) {
        // The outer wheel's even holes lie at the angles of the other rings' holes.
        EXPECT_NE(colour(layout, 1, s), colour(layout, 0, s)) << "slot " << s;
        EXPECT_NE(colour(layout, 2, 2 * s), colour(layout, 1, s)) << "slot " << s;
    }
    for (const auto& [kind, c] : layout) {
        EXPECT_EQ(kind, Gem::NORMAL);
        EXPECT_TRUE(c >= 1 && c <= 5);
    }
}

TEST(PuzzleLayout, NoSeedLaysAReadyRunOrColumnAndEveryLayoutFinishes)
{
    int restarts = 0;
    for (unsigned seed = 0; seed < 3000; ++seed) {
        gameSrand(seed);
        int r = 0;
        const Layout layout = makePuzzleLayout(&r);
        restarts += r;
        expectNoReadyMatch(layout);
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
    // Ring 1's last slot runs out of colours on some seeds; those layouts
    // start again instead of drawing for ever.
    EXPECT_GT(restarts, 0);
}

TEST(PuzzleLayout, TheRuleRefusesColoursByTheirNeighbours)
{
    // Ring 0: 1 2 3 4 5 1 2 ...; ring 1 so far: 3 4 ... 2 5 at slots 17 and 18.
    Layout layout;
    for (int s = 0; s < 20; ++s) layout.emplace_back(0, s % 5 + 1);
    const int ring1[] = {3, 4, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 1, 2, 5};
    for (int c : ring1) layout.emplace_back(0, c);
    // Ring 1 slot 2 (only the two before it in the ring and ring 0 slot 2 count).
    Layout upToSlot2(layout.begin(), layout.begin() + 22);
    EXPECT_FALSE(isPuzzleColourAllowed(3, 1, 2, upToSlot2));  // ring 1 slot 0
    EXPECT_FALSE(isPuzzleColourAllowed(4, 1, 2, upToSlot2));  // ring 1 slot 1
    EXPECT_TRUE(isPuzzleColourAllowed(1, 1, 2, upToSlot2));
    EXPECT_TRUE(isPuzzleColourAllowed(5, 1, 2, upToSlot2));
    Layout ring0Slot2(layout.begin(), layout.begin() + 2);
    EXPECT_TRUE(isPuzzleColourAllowed(1, 0, 1, ring0Slot2));  // slots 0 and 1 may be alike
    // Ring 1 slot 19 must differ from its slots 0, 1, 17, 18 and ring 0 slot
    // 19: 3, 4, 2, 5 and 5 leave colour 1 only.
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(isPuzzleColourAllowed(c, 1, 19, layout), c == 1) << c;
    // With ring 0 slot 19 at 1 no colour is left.
    Layout stuck = layout;
    stuck[19].second = 1;
    for (int c = 1; c <= 5; ++c) EXPECT_FALSE(isPuzzleColourAllowed(c, 1, 19, stuck)) << c;
    // Ring 2 at an even slot also looks at ring 1 at half the slot.
    stuck.emplace_back(0, 1);  // ring 1 slot 19
    EXPECT_FALSE(isPuzzleColourAllowed(3, 2, 0, stuck));
    EXPECT_TRUE(isPuzzleColourAllowed(3, 2, 1, stuck));
}

TEST(StackMix, CountsByTipReachedAndMode)
{
    struct Case {
        int n, tip;
        bool all, puzzle;
        int perColour, bombs, rainbows, spins, slowdowns;
    };
    // clang-format off
    const Case cases[] = {
        {500, 0, false, false, 90, 0, 0, 0, 0},    {500, 2, false, false, 90, 0, 25, 0, 0},
        {500, 4, false, false, 90, 0, 25, 0, 0},   {500, 6, false, false, 90, 5, 25, 0, 0},
        {500, 8, false, false, 90, 5, 25, 10, 0},  {500, 11, false, false, 90, 5, 25, 10, 10},
        {500, 0, true, false, 90, 5, 25, 10, 10},  {500, 0, true, true, 90, 5, 50, 10, 0},
        {500, 2, false, true, 90, 0, 50, 0, 0},    {100, 14, false, false, 18, 1, 5, 2, 2},
        {100, 0, true, true, 18, 1, 10, 2, 0},     {100, 1, false, false, 18, 0, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        int colours[6] = {}, kinds[5] = {};
        const auto mix = stackMix(c.n, c.tip, c.all, c.puzzle);
        for (const auto& [kind, col] : mix) {
            ++kinds[kind];
            if (kind == Gem::NORMAL) ++colours[col];
        }
        const std::string name = std::to_string(c.n) + " gems, tip " + std::to_string(c.tip) + (c.all ? ", all" : "") +
                                 (c.puzzle ? ", Puzzle" : "");
        for (int col = 1; col <= 5; ++col) EXPECT_EQ(colours[col], c.perColour) << name;
        EXPECT_EQ(kinds[Gem::BOMB], c.bombs) << name;
        EXPECT_EQ(kinds[Gem::RAINBOW], c.rainbows) << name;
        EXPECT_EQ(kinds[Gem::RANDOM_SPIN], c.spins) << name;
        EXPECT_EQ(kinds[Gem::SLOWDOWN], c.slowdowns) << name;
    }
}

TEST(Scoring, PointsOfARun)
{
    const int cases[][2] = {{1, 0}, {3, 45}, {4, 90}, {5, 150}, {6, 225}, {7, 315}, {8, 420}, {9, 540}, {40, 11700}};
    for (const auto& c : cases) EXPECT_EQ(runPoints(c[0] * (c[0] - 1)), c[1]) << c[0] << " gems";
}

}  // namespace
