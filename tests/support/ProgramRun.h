#pragma once
// The real program, build/wendrath, run headless in its own program folder
// with a script, as a player's machine would start it.
#include <string>

#include "support/TestSupport.h"

namespace vorl::testkit {

struct ProgramRun {
    int status;        // the exit status; -1 when it did not exit
    std::string log;   // VORL.log.html as it was left
};

// Copies the built data tree into the program folder.
void installProgramData(const TempDir& dir);

// Writes script into dir/script.txt and runs the program with dir as its
// program folder and home (the per-user copy of the configuration goes to
// dir/xdg/Wendrath/), SDL's dummy drivers, and any further variables
// ("NAME='value' ..."). Its output goes to dir/out.txt.
ProgramRun runProgram(const TempDir& dir, const std::string& script, const std::string& environment = "");

}  // namespace vorl::testkit
