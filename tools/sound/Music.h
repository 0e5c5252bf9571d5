#pragma once
// The game's three music pieces and the tools to arrange them.
//
// A piece is rendered on a circle: a note (or reverb tail) that runs past the
// last bar continues at the start of the buffer, so the file loops without a
// seam when the player restarts it from its beginning.
#include <initializer_list>
#include <vector>

#include "Synth.h"

namespace synth {

using Instrument = Mono (*)(double hz, double dur, float vel);

// One step of a melody line: a MIDI note (0 = rest) held for `beats`.
struct Step {
    double note;
    double beats;
};

class Arrangement {
public:
    Arrangement(double bpm, int bars, int beatsPerBar = 4);

    double secondsPerBeat() const { return 60.0 / bpm_; }
    int bars() const { return bars_; }
    int beatsPerBar() const { return beatsPerBar_; }

    // pan -1 (left) .. 1 (right); send 0..1 of the signal goes to the reverb.
    void note(Instrument inst, double beat, double beats, double midi, float vel, float pan, float send);
    void hit(const Mono& sound, double beat, float gain, float pan, float send);
    // Consecutive steps from `beat`; returns the beat after the last step.
    double line(Instrument inst, double beat, std::initializer_list<Step> steps, float vel, float pan, float send);

    // Interleaved stereo, reverb added, peak-normalised to `peak`.
    std::vector<float> render(float peak);

private:
    long at(double beat) const;
    void add(const Mono& sound, long offset, float gain, float pan, float send);

    double bpm_;
    int bars_;
    int beatsPerBar_;
    Mono left_, right_, send_;
};

std::vector<float> menuMusic();
std::vector<float> gameMusic();
std::vector<float> gameAccMusic();

}  // namespace synth
