#pragma once
// Plans for scripted play of the real program: where the maze's tiles and
// the inner ring lie on the screen, which gems come in a fresh run, and the
// drags and drops that line them up or let the board fill.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "support/ProgramRun.h"

namespace vorl::testkit {

// The middle of maze tile (x, y).
Vector2 mazeCellCentre(int x, int y);

// The middle of a ring's grab band (ring 0 outer, 2 inner) at a screen
// angle in degrees, 0 straight up, counter-clockwise, in whole pixels.
Vector2 ringGrabPoint(int ring, double degrees);

// The colours of the first game's gems in the order they fall (-1 for a
// special gem): a fresh run of the program draws the first stack from the
// game's random sequence at its start, before any other draw (a tip index
// of 0: normal gems only).
std::vector<int> firstStackColours();

// Turns the inner ring from rotation index `from` to `to` the short way, a
// hole per 20 degrees of drag, and drops the gem; hole h is at the top at
// rotation index (20 - h) mod 20.
void turnInnerAndDrop(Script& s, int from, int to);

// Plays the first game of a fresh run until `runs` runs of three have
// burst: each colour has its own three side-by-side holes of the inner ring
// (blue 0 to 2, green 4 to 6, and so on, a free hole between), and every gem
// goes to the next free hole of its colour's, so the third of a colour
// makes a run of exactly three and no other colours ever meet three alike.
// After each run the script waits for the burst. Fails the test when a
// special gem comes first. afterRun, when given, adds steps after each burst
// (its number, from 1).
void lineUpRunsOfThree(Script& s, const std::vector<int>& colours, int runs,
                       const std::function<void(int)>& afterRun = nullptr);

// How many gems fall into unturned wheels until the game is lost: columns
// of three alike are crunched away, the first other column fills the top.
int dropsToLose(const std::vector<int>& colours);

}  // namespace vorl::testkit
