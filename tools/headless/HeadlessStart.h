#pragma once
// The start of a headless program (a test, a benchmark, a fuzzer, a tool):
// the platform on the fake clock, then either the Game (which starts the
// engine and loads its data itself) or a bare engine with the game's data.
// The shipped program starts through its own main instead: nothing of this
// library is linked into it.
#include <cstdint>
#include <string>

namespace vorl {
class Engine;
}

namespace vorl::headless {

// Starts the platform headless (dummy video, the software renderer, dummy
// audio) on the fake clock, which reads clockStartMs, with programDir as
// the program folder (the one that holds data/) and appDataDir as the
// per-user folder; then KAppTools::init. Neither folder has to exist yet.
// plat::test::reset or plat::shutdown ends it.
void startPlatform(const std::string& programDir, const std::string& appDataDir, std::uint32_t clockStartMs = 0);

// Makes the Engine singleton, hands it the GUI toolkit and initialises it
// with the display request's defaults (those of the game's window) under
// that window title: the one place where a headless program starts an
// engine of its own. After startPlatform; a logger registered before opens
// the log first, as the Game does. Throws what Engine::init throws; thrown
// or not, the Engine is made, and the caller destroys it.
Engine* startEngine(const std::string& title);

// Walks the game's data folders in the order of its start-up, each with the
// resource manager (so a walk of the base folder shows no splash screen and
// no check follows the last). Throws what the walk throws.
void loadGameData();

}  // namespace vorl::headless
