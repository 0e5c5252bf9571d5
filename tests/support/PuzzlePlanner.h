#pragma once
// A player for Puzzle games in process: it reads the board and the coming
// gems from the game, weighs every way of turning the three wheels with or
// without dropping the next gem on a small model of the rules, and plays
// the best by dragging the wheels and pressing Space, through a
// RecordedPlay, so that the real program can play the same game from the
// script.
#include <array>
#include <string>

#include "support/RecordedPlay.h"

class Gem;

namespace vorl::testkit {

// A gem as one character: b g y p r the five colours, R Rainbow, B Bomb,
// S Slowdown, X RandomSpin, '.' none.
char gemCode(const Gem* gem);

// The board by hole index and each wheel's rotation index; ring 0 outer.
struct BoardModel {
    std::array<std::string, 3> holes;
    std::array<int, 3> rotation{};

    int gemCount() const;
};

// The board as the game in process has it.
BoardModel boardNow();

// The Puzzle game in process, running and unpaused, played until its board
// is clear and the level is won, or until frameLimit frames have passed (or
// no move is left). A gem that waits above the full top hole is let in by
// the turns. False, with the reason in why, when the board is not clear.
bool clearPuzzleBoard(RecordedPlay& play, int frameLimit, std::string& why);

// Turns a ring (0 outer) to that rotation index the short way round by a
// drag on its grab band, and lets go.
void turnRing(RecordedPlay& play, int ring, int target);

}  // namespace vorl::testkit
