#pragma once
// The Puzzle mode's pre-laid board: 80 normal gems in three rings, laid out
// at random so that no run and no column is ready. Ring 0 is the inner wheel
// (20 slots), ring 1 the middle (20), ring 2 the outer (40); slot s of a ring
// is hole s of that wheel at rotation 0. Ring 1 slot s lies at the angle of
// ring 0 slot s, ring 2 slot 2t at the angle of ring 1 slot t.
#include <utility>
#include <vector>

constexpr int kPuzzleSlots = 80;

// The position of a slot in the 80-pair layout, wrapping one ring length
// either way; -1 for another ring.
int puzzleLayoutIndex(int ring, int slot);

// Whether colour may go into the slot, given the layout so far (kind, colour
// pairs in slot order): it must differ from the two slots before it in its
// ring (the last slot also from slots 0 and 1), from ring 0 at the same slot
// in ring 1, and from ring 1 at slot s / 2 at an even slot s of ring 2.
bool isPuzzleColourAllowed(int colour, int ring, int slot, const std::vector<std::pair<int, int>>& layout);

// A finished layout, drawn from the game's random source: each slot takes
// the first drawn colour the rule allows. When the rule leaves no colour for
// a slot the layout starts again from its first slot, with the sequence
// going on; restarts (may be null) counts how often that happened.
std::vector<std::pair<int, int>> makePuzzleLayout(int* restarts = nullptr);
