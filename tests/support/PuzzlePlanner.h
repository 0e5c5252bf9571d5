#pragma once
// A twin run that plays Puzzle games: it reads the board and the coming
// gems from the game in process, weighs every way of turning the three
// wheels with or without dropping the next gem on a model of the board that
// plays out the game's own rules for gems, runs and columns, and plays the
// best by dragging the wheels and pressing Space, in the script as well as
// here.
#include <array>
#include <string>

#include "support/TwinRun.h"

namespace vorl::testkit {

// The board by hole index ('.' a free hole, else the gem's code) and each
// wheel's rotation index; ring 0 outer.
struct BoardModel {
    std::array<std::string, 3> holes;
    std::array<int, 3> rotation{};

    int gemCount() const;
};

class PuzzleTwin : public TwinRun {
protected:
    BoardModel boardNow();
    // The Puzzle game here, running and unpaused, played until its board is
    // clear and the level is won, or until frameLimit frames have passed or
    // no move is left. A gem that waits above the full top hole is let in
    // by the turns. False, with the reason in why, when the board is not
    // clear.
    bool clearPuzzleBoard(int frameLimit, std::string& why);

private:
    // Frames until the board has stayed as it is for more than a tick, no
    // slide runs and any gem that falls has stopped (held above the wheel).
    bool waitUntilQuiet(int limit);
    bool ended();
};

}  // namespace vorl::testkit
