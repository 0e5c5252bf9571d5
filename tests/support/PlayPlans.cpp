/*
 * Plans input from computed positions and gem orders, without looking at the running program.
 * lineUpRunsOfThree takes colours as firstStackColours lists them, works out a rotation index for
 * each gem and has turnInnerAndDrop append the drag and the drop to the Script. The plan holds
 * only if the inner ring starts at index 0 and the waits outlast the game's motion.
 */
#include "support/PlayPlans.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/core/Random.h"

namespace vorl::testkit {

Vector2 mazeCellCentre(int x, int y) { return Vector2(120.0f + 40 * x, 100.0f + 40 * y); }

Vector2 ringGrabPoint(int ring, double degrees)
{
    const double r = degrees * std::acos(-1.0) / 180.0;
    const double radius = 220 - 40 * ring - Wheel::kGrabBand / 2;
    // Both terms are subtracted because screen y grows downwards and positive degrees go left: 90
    // lies left of the centre, 0 above it.
    return Vector2(static_cast<float>(std::lround(Wheel::kCentreX - radius * std::sin(r))),
                   static_cast<float>(std::lround(Wheel::kCentreY - radius * std::cos(r))));
}

std::vector<int> firstStackColours()
{
    gameSrand(1);
    std::vector<std::pair<int, int>> mix = stackMix(500, 0, false, false);
    gameShuffle(mix);
    std::vector<int> colours;
    for (const auto& [kind, colour] : mix) colours.push_back(kind == Gem::NORMAL ? colour : -1);
    return colours;
}

void turnInnerAndDrop(Script& s, int from, int to)
{
    // From 18 to 3 gives 5, five steps forward; from 3 to 18 gives 15, taken as five steps back.
    const int ahead = (to - from + 20) % 20;
    if (ahead != 0) {
        const int steps = ahead <= 10 ? ahead : 20 - ahead;
        const double direction = ahead <= 10 ? 1.0 : -1.0;
        s.mouse(ringGrabPoint(2, 0));
        s.wait(1).step("press left");
        for (int i = 1; i <= steps; ++i) s.wait(1).mouse(ringGrabPoint(2, direction * 20.0 * i));
        s.wait(1).step("release left").wait(2);
    }
    // Dropped fast, the gem is at rest in a few frames; the next one then
    // falls for six seconds before it reaches the wheel.
    s.tap("space").wait(40);
}

void lineUpRunsOfThree(Script& s, const std::vector<int>& colours, int runs, const std::function<void(int)>& afterRun)
{
    int filled[Gem::RED + 1] = {};
    int index = 0;
    int burst = 0;
    for (int c : colours) {
        if (burst == runs) return;
        ASSERT_GT(c, 0) << "a special gem among the first";
        // The second gem of colour 2 goes to hole 4 + 1 = 5, which index 15 brings to the top.
        const int hole = 4 * (c - 1) + filled[c];
        const int next = (20 - hole) % 20;
        turnInnerAndDrop(s, index, next);
        index = next;
        if (++filled[c] == 3) {
            filled[c] = 0;
            ++burst;
            // The run bursts gem by gem while play waits.
            s.wait(60);
            if (afterRun) afterRun(burst);
        }
    }
    FAIL() << "the first stack has too few gems for " << runs << " runs";
}

int dropsToLose(const std::vector<int>& colours)
{
    std::size_t i = 0;
    while (colours[i] == colours[i + 1] && colours[i] == colours[i + 2]) i += 3;
    // Three gems fill the column and the fourth finds no room: 1 1 1 2 3 gives 3 + 4 = 7.
    return static_cast<int>(i) + 4;
}

}  // namespace vorl::testkit
