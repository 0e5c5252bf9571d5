#pragma once
// A seeded random player: writes a VORL_SCRIPT (see platform/Headless.h) of
// a given number of frames that clicks, drags, presses keys and takes the
// focus away and back, on the fake clock. Its clicks lean towards the
// places where the game's buttons are and its drags towards the wheels, so a
// long run walks through every screen and plays every mode.
#include <cstdint>
#include <string>
#include <vector>

namespace soak {

// A place worth clicking: a button of a screen or of a dialog.
struct Target {
    std::string name;
    int x = 0;
    int y = 0;
    int weight = 1;  // relative chance among the targets
    // A place where the left button is never let go (the main menu's quit,
    // which would end the run early): its area, edges included.
    bool avoid = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct PlayerSettings {
    int frames = 10000;  // the script's last frame is frames - 1
    std::uint32_t seed = 1;
    // Frames with a census line, besides the baseline, the one every
    // censusEvery frames and the last frame.
    std::vector<int> censusFrames;
    int baselineFrame = 240;  // the main menu is up, no game yet
    int censusEvery = 1000;
    // The colours of the first game's gems in the order they fall (a
    // special gem -1). Given, and with the targets "menutip/OK" and
    // "tip0/OK", the first game of the run is a Normal game on the first
    // tile of a new map that the player wins with the first three gems of a
    // colour side by side on the inner ring (a goal of 45 at Easy).
    std::vector<int> firstColours;
};

// The script: "clock fake" at frame 0, nothing but a census until after the
// baseline frame, then random steps, and at the last frame a census and the
// close. Frames are never decreasing; the same settings and targets give
// the same text; the left button is never released over an avoided target.
std::string writeScript(const PlayerSettings& settings, const std::vector<Target>& targets);

}  // namespace soak
