/*
 * Fills the rings slot by slot with random colours, building one flat list. makePuzzleLayout first
 * makes sure that some colour fits and then draws until one does; isPuzzleColourAllowed judges a
 * colour by looking up earlier slots through colourAt and puzzleLayoutIndex. The lookups are valid
 * only while the list grows in ring and slot order.
 */
#include "game/board/PuzzleLayout.h"

#include "game/board/Gem.h"
#include "game/core/Random.h"

namespace {

constexpr int kRingSlots[] = {20, 20, 40};

int colourAt(const std::vector<std::pair<int, int>>& layout, int ring, int slot)
{
    return layout[static_cast<std::size_t>(puzzleLayoutIndex(ring, slot))].second;
}

}  // namespace

int puzzleLayoutIndex(int ring, int slot)
{
    if (ring < 0 || ring > 2) return -1;
    const int length = kRingSlots[ring];
    const int base = ring == 0 ? 0 : ring == 1 ? 20 : 40;
    // Ring 1 slot -1 becomes 19 and gives 39; ring 2 slot 40 becomes 0 and gives 40.
    if (slot < 0) slot += length;
    else if (slot >= length) slot -= length;
    return base + slot;
}

bool isPuzzleColourAllowed(int colour, int ring, int slot, const std::vector<std::pair<int, int>>& layout)
{
    const int last = kRingSlots[ring] - 1;
    // The last slot closes the circle: without this test slots 19, 0 and 1 of a ring could form a
    // run.
    if (slot == last && (colour == colourAt(layout, ring, 0) || colour == colourAt(layout, ring, 1) ||
                         colour == colourAt(layout, ring, slot - 1)))
        return false;
    if (slot >= 2 && (colour == colourAt(layout, ring, slot - 1) || colour == colourAt(layout, ring, slot - 2)))
        return false;
    if (ring == 1 && colour == colourAt(layout, 0, slot)) return false;
    if (ring == 2 && slot % 2 == 0 && colour == colourAt(layout, 1, slot / 2)) return false;
    return true;
}

std::vector<std::pair<int, int>> makePuzzleLayout(int* restarts)
{
    std::vector<std::pair<int, int>> layout;
    layout.reserve(kPuzzleSlots);
    if (restarts != nullptr) *restarts = 0;
    for (;;) {
        layout.clear();
        bool stuck = false;
        for (int ring = 0; ring < 3 && !stuck; ++ring) {
            for (int slot = 0; slot < kRingSlots[ring]; ++slot) {
                bool any = false;
                // Without this search the draw below would loop for ever on a stuck slot. Slot 19
                // of ring 1 can lose five colours: those of its slots 0, 1, 17 and 18 and of ring
                // 0 slot 19.
                for (int c = 1; c <= Gem::kColours && !any; ++c) any = isPuzzleColourAllowed(c, ring, slot, layout);
                if (!any) {
                    stuck = true;
                    break;
                }
                int colour = gameRand() % Gem::kColours + 1;
                while (!isPuzzleColourAllowed(colour, ring, slot, layout)) colour = gameRand() % Gem::kColours + 1;
                layout.emplace_back(Gem::NORMAL, colour);
            }
        }
        if (!stuck) return layout;
        if (restarts != nullptr) ++*restarts;
    }
}
