#pragma once
// One entry per loader of outside data. Each loads its input into the
// running engine as the game would (see FuzzEngine), makes the engine use
// what was loaded (frames drawn, widgets clicked, animations played), and
// puts the managers back before it returns. A refusal with the engine's
// exception is the loader's answer to a bad file and not a finding, and so
// is a dialog that cannot be built from its style's parts as it opens;
// anything else that escapes (another exception, a crash, a sanitizer
// report, a hang, the engine's exception in the middle of play) is.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/harness/FuzzEngine.h"

namespace vorl::fuzz {

// A screen file (".gui.xml"), walked with the shipped style file and the
// toolkit's beside it (see FuzzEngine::seedFile).
Outcome screenFile(const std::uint8_t* data, std::size_t size);
// A style file (".sty.xml"), walked after the shipped styles and the
// toolkit's, with the toolkit's screen and the shipped screens that use
// every shipped style beside it (FuzzEngine::coveringScreenFiles); the
// screens are drawn, and the tip dialog opened and answered.
Outcome styleFile(const std::uint8_t* data, std::size_t size);
// A font file (".font.xml") with a shipped font picture beside it, then a
// screen of labels and text areas written in it.
Outcome fontFile(const std::uint8_t* data, std::size_t size);
// An animation file (".anim.xml"): every sequence of every animation played
// forwards and backwards in each end mode.
Outcome animationFile(const std::uint8_t* data, std::size_t size);
// A VORL_SCRIPT file run against the main menu, the options and the
// toolkit's screen. Refused: a "close" step (the engine stops for good), a
// frame beyond kScriptFrames, and a slash or a backslash anywhere
// (screenshots stay in the scratch folder).
constexpr int kScriptFrames = 120;
Outcome inputScript(const std::uint8_t* data, std::size_t size);

// The two copies of the configuration record, in one input: byte 0 says
// which exist (bit 0 the per-user copy, bit 1 the program folder's), byte 1
// how long the per-user copy is; its bytes follow, the rest is the program
// folder's copy. Read as start-up reads them, saved, shown on the option,
// play and score screens, and used by an Arcade and a Puzzle level's start.
Outcome configurationRecord(const std::uint8_t* data, std::size_t size);

// A maze map or save file (".maze.xml"): read as the map of a new maze (at a
// difficulty taken from the input's length) and as the save file of a
// continued maze; each is played (tiles clicked, their games won or lost,
// comics closed), saved, continued from that save and saved again, which
// must give the same file.
Outcome mazeFile(const std::uint8_t* data, std::size_t size);

// The harness of a name ("screen", "style", "font", "animation", "script",
// "config", "maze");
// null for another name.
using Harness = Outcome (*)(const std::uint8_t*, std::size_t);
Harness harnessNamed(const std::string& name);

}  // namespace vorl::fuzz
