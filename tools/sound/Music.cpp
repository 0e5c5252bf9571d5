/*
 * Composes looping stereo pieces from chord tables and melody tables. The piece functions place
 * notes and drum hits by beat on an Arrangement, which turns beats into sample offsets and mixes
 * each sound into left, right and a mono reverb send. Its render then adds a room effect for each
 * side, scales the result to a peak and interleaves it. Notes must therefore be placed before
 * render is called. Patterns are written for four beats to a bar.
 */
#include "Music.h"

#include <array>
#include <cmath>

namespace synth {

namespace {

// Small Schroeder-Moorer room: parallel damped combs, then allpasses.
class Room {
public:
    // The spread lengthens each delay line by the same number of samples. Two rooms with different
    // spreads echo at different times, which is what makes the reverb wide.
    explicit Room(int spread)
    {
        const int combs[4] = {1116, 1188, 1277, 1356};
        const int passes[2] = {556, 441};
        for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<size_t>(combs[i]) + static_cast<size_t>(spread), 0.0f);
        for (int i = 0; i < 2; ++i) pass_[i].assign(static_cast<size_t>(passes[i]) + static_cast<size_t>(spread), 0.0f);
    }
    float process(float x)
    {
        float sum = 0.0f;
        for (int i = 0; i < 4; ++i) {
            auto& buf = comb_[i];
            size_t& p = combPos_[i];
            // The oldest sample is read before its slot is overwritten, so the buffer length is
            // the delay.
            float y = buf[p];
            // A one-pole lowpass in the feedback path makes high notes die sooner than low ones.
            // Its gain for a constant input is 1, so the 0.78 below sets the decay and has to stay
            // under 1. An impulse of 1 comes back as 1 after the first delay and as 0.585 after
            // the second.
            damp_[i] = y * 0.75f + damp_[i] * 0.25f;
            buf[p] = x + damp_[i] * 0.78f;
            p = (p + 1) % buf.size();
            sum += y;
        }
        float y = sum * 0.25f;
        for (int i = 0; i < 2; ++i) {
            auto& buf = pass_[i];
            size_t& p = passPos_[i];
            float b = buf[p];
            // Writing y plus half of the old sample and passing on the old sample minus y smears
            // the echoes in time, with little colouring of the tone.
            buf[p] = y + b * 0.5f;
            y = b - y;
            p = (p + 1) % buf.size();
        }
        return y;
    }

private:
    std::array<std::vector<float>, 4> comb_;
    std::array<std::vector<float>, 2> pass_;
    std::array<size_t, 4> combPos_{};
    std::array<size_t, 2> passPos_{};
    // The positions and filter memories start at zero and carry over between calls of process, so
    // one Room serves a single channel.
    std::array<float, 4> damp_{};
};

// Runs the room twice round the circular send so that the tail of the end
// is already ringing at the start; only the second lap is kept.
void circularReverb(const Mono& send, Mono& out, int spread, float gain)
{
    Room room(spread);
    for (float v : send) room.process(v);
    // The result is added to what out already holds, and out must be at least as long as send.
    for (size_t i = 0; i < send.size(); ++i) out[i] += gain * room.process(send[i]);
}

}  // namespace

Arrangement::Arrangement(double bpm, int bars, int beatsPerBar) : bpm_(bpm), bars_(bars), beatsPerBar_(beatsPerBar)
{
    // The length goes through the same rounding as the notes, so the end of the loop falls on the
    // beat grid. at() needs the tempo, which the initialiser list has set by now.
    const size_t n = static_cast<size_t>(at(static_cast<double>(bars * beatsPerBar)));
    left_.assign(n, 0.0f);
    right_.assign(n, 0.0f);
    send_.assign(n, 0.0f);
}

// Each beat is rounded from the start of the piece, not from the previous note, so rounding errors
// don't add up.
long Arrangement::at(double beat) const { return std::lround(beat * secondsPerBeat() * kRate); }

void Arrangement::add(const Mono& sound, long offset, float gain, float pan, float send)
{
    // Pan from -1 to 1 becomes an angle from 0 to a quarter turn, which keeps the power equal
    // across the field. Hard left gives 1 and 0, the middle about 0.707 on both sides.
    const double angle = (pan + 1.0) * kPi / 4.0;
    mixInto(left_, sound, offset, gain * static_cast<float>(std::cos(angle)), true);
    mixInto(right_, sound, offset, gain * static_cast<float>(std::sin(angle)), true);
    // The send is taken before panning, so a sound's place in the field does not change its reverb
    // level.
    if (send > 0.0f) mixInto(send_, sound, offset, gain * send, true);
}

void Arrangement::note(Instrument inst, double beat, double beats, double midi, float vel, float pan, float send)
{
    // Velocity goes to the instrument, which may shape its tone with it, and the mixing gain stays
    // at 1.
    add(inst(midiToHz(midi), beats * secondsPerBeat(), vel), at(beat), 1.0f, pan, send);
}

void Arrangement::hit(const Mono& sound, double beat, float gain, float pan, float send)
{
    add(sound, at(beat), gain, pan, send);
}

double Arrangement::line(Instrument inst, double beat, std::initializer_list<Step> steps, float vel, float pan,
                         float send)
{
    for (const Step& s : steps) {
        // A note of 0 is a rest: nothing sounds but time still advances. Notes sound for 92
        // percent of their step, so one of 1.5 beats lasts 1.38 and leaves a small gap before the
        // next.
        if (s.note > 0) note(inst, beat, s.beats * 0.92, s.note, vel, pan, send);
        beat += s.beats;
    }
    // The returned beat is where the line ended, so another line can be joined on there.
    return beat;
}

std::vector<float> Arrangement::render(float peak)
{
    Mono wetL(left_.size(), 0.0f), wetR(right_.size(), 0.0f);
    circularReverb(send_, wetL, 0, 0.35f);
    circularReverb(send_, wetR, 23, 0.35f);
    float m = 0.0f;
    for (size_t i = 0; i < left_.size(); ++i) {
        // The reverb is added into the stored channels themselves, so render is meant to run once
        // per arrangement; a second run would add it again.
        left_[i] += wetL[i];
        right_[i] += wetR[i];
        m = std::fmax(m, std::fmax(std::fabs(left_[i]), std::fabs(right_[i])));
    }
    // One factor serves both channels, which keeps their balance. With a largest value of 1.6 and
    // a peak of 0.8 it is 0.5; an empty or silent piece gets 0 instead of a division by zero.
    const float scale = m > 0.0f ? peak / m : 0.0f;
    std::vector<float> out(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
        out[2 * i] = left_[i] * scale;
        out[2 * i + 1] = right_[i] * scale;
    }
    return out;
}

namespace {

// Chord tones (three, low to high) and a bass root, in MIDI notes.
struct Chord {
    // Tones may be an inversion, so the lowest is not necessarily the root; the bass takes its
    // note from the separate field.
    double tones[3];
    double root;
};

constexpr double C3 = 48, D3 = 50, E3 = 52, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58, B3 = 59;
constexpr double C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, Bb4 = 70, B4 = 71;
constexpr double C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81;
constexpr double R = 0;  // rest

// Broken chord in eighths over one bar: low, mid, high, octave, high, mid, high, mid.
void brokenChord(Arrangement& a, Instrument inst, double bar, const Chord& c, float vel, float send)
{
    // The fourth tone is the lowest one an octave up, so the pattern follows whatever inversion
    // the chord is written in.
    const double tones[4] = {c.tones[0], c.tones[1], c.tones[2], c.tones[0] + 12};
    const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int i = 0; i < 8; ++i)
        a.note(inst, bar * 4 + i * 0.5, 0.6, tones[order[i]], vel * (i % 2 ? 0.8f : 1.0f), i % 2 ? 0.25f : -0.25f,
               send);
}

// Rising sixteenth arpeggio over one bar, an octave above the chord.
void arpeggio(Arrangement& a, double bar, const Chord& c, float vel)
{
    // Sixteen notes a quarter beat apart fill the four beats of a bar. The accent falls on every
    // fourth note, and the notes alternate between left and right.
    const double tones[4] = {c.tones[0] + 12, c.tones[1] + 12, c.tones[2] + 12, c.tones[0] + 24};
    const int order[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 2, 3, 2, 1};
    for (int i = 0; i < 16; ++i)
        a.note(pluck, bar * 4 + i * 0.25, 0.2, tones[order[i]], vel * (i % 4 == 0 ? 1.0f : 0.75f),
               (i % 2 ? 0.45f : -0.45f), 0.35f);
}

}  // namespace

// Menus and maze: calm, F major, 88 bpm, 16 bars (about 44 s).
std::vector<float> menuMusic()
{
    Arrangement a(88.0, 16);
    // The voicings keep shared notes in place, so the pads move little: from F to Dm only C4 steps
    // up to D4.
    const Chord F{{F3, A3, C4}, 41}, Dm{{F3, A3, D4}, 38}, Bb{{F3, Bb3, D4}, 46}, C{{E3, G3, C4}, 48},
        Am{{E3, A3, C4}, 45};
    const Chord bars[16] = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Bb, F, C, Bb, C, F, C};
    for (int b = 0; b < 16; ++b) {
        const Chord& c = bars[b];
        for (double t : c.tones) a.note(pad, b * 4, 4.0, t, 0.12f, 0.0f, 0.6f);
        brokenChord(a, electricPiano, b, c, 0.16f, 0.4f);
        a.note(bass, b * 4, 1.8, c.root, 0.3f, 0.0f, 0.05f);
        // The bass plays the root, then the fifth on the third beat and the octave on the fourth.
        a.note(bass, b * 4 + 2, 0.9, c.root + 7, 0.24f, 0.0f, 0.05f);
        a.note(bass, b * 4 + 3, 0.9, c.root + 12, 0.22f, 0.0f, 0.05f);
        for (int e = 0; e < 8; ++e)
            a.hit(shaker(e % 2 ? 0.11f : 0.06f, 1000u + static_cast<unsigned>(b * 8 + e)), b * 4 + e * 0.5, 1.0f, 0.5f,
                  0.1f);
    }
    // The lambda fixes the bell's tone settings and leaves the three arguments an instrument
    // takes.
    auto melody = [](double hz, double dur, float vel) { return bell(hz, dur, vel, 2.0, 1.2, 0.55); };
    // The steps add up to 64 beats, the 16 bars of the piece. An edit has to keep that sum, or the
    // tune drifts from the chords and no longer fits the loop.
    a.line(melody, 0,
           {{A4, 1.5}, {G4, .5}, {F4, 1},   {C5, 1},    {D5, 2},   {C5, 1},  {A4, 1},   {Bb4, 1.5}, {A4, .5},
            {G4, 1},   {F4, 1},  {G4, 3},   {R, 1},     {A4, 1.5}, {G4, .5}, {F4, 1},   {A4, 1},    {C5, 2},
            {E5, 1},   {C5, 1},  {D5, 1.5}, {C5, .5},   {Bb4, 1},  {D5, 1},  {C5, 3},   {R, 1},     {F5, 1.5},
            {E5, .5},  {D5, 1},  {A4, 1},   {Bb4, 1.5}, {C5, .5},  {D5, 2},  {C5, 1.5}, {A4, .5},   {F4, 1},
            {A4, 1},   {G4, 2},  {E4, 1},   {G4, 1},    {F4, 1},   {G4, 1},  {A4, 1},   {Bb4, 1},   {C5, 1.5},
            {Bb4, .5}, {A4, 1},  {G4, 1},   {F4, 3},    {R, 1},    {E4, 1},  {G4, 1},   {C5, 2}},
           0.4f, -0.15f, 0.5f);
    return a.render(0.8f);
}

namespace {

// clang-format off
const double kMelodyA[][2] = {
    {E5, 1.5}, {D5, .5}, {C5, 1}, {A4, 1},  {C5, 1},   {D5, 1},  {C5, 1},  {A4, 1},  {G4, 1.5}, {C5, .5}, {E5, 1},
    {D5, 1},   {D5, 3},  {B4, 1}, {E5, 1.5}, {D5, .5}, {C5, 1},  {E5, 1},  {F5, 1.5}, {E5, .5},  {D5, 1}, {C5, 1},
    {E5, 1},   {D5, 1},  {C5, 1}, {G4, 1},  {B4, 2},   {D5, 2}};
// clang-format on
// clang-format off
const double kMelodyB[][2] = {
    {A5, 1.5}, {G5, .5}, {E5, 1}, {C5, 1},  {F5, 1.5}, {E5, .5}, {C5, 1},  {A4, 1},  {G5, 1.5}, {E5, .5}, {C5, 1},
    {E5, 1},   {D5, 2},  {G5, 1}, {D5, 1},  {C5, 1},   {E5, 1},  {A5, 1},  {G5, 1},  {F5, 1.5}, {E5, .5}, {D5, 1},
    {C5, 1},   {E5, 1.5}, {D5, .5}, {C5, 1}, {B4, 1},  {B4, 1},  {D5, 1},  {G4, 2}};
// clang-format on

Mono glockenspiel(double hz, double dur, float vel) { return bell(hz, dur, vel, 3.5, 1.0, 0.3); }

// N is deduced from the table, so no count has to be kept. Transpose is in semitones, 12 being an
// octave.
template <size_t N>
void melody(Arrangement& a, Instrument inst, double beat, const double (&steps)[N][2], double transpose, float vel,
            float pan)
{
    // Unlike line, this loop has no test for rests, so the tables must hold only real notes.
    for (size_t i = 0; i < N; ++i) {
        a.note(inst, beat, steps[i][1] * 0.9, steps[i][0] + transpose, vel, pan, 0.3f);
        beat += steps[i][1];
    }
}

// The play pieces share their chords (Am F C G) and melodies; `fast` is the
// accelerated variant: quicker, four-on-the-floor, sixteenth hats, doubled lead.
std::vector<float> playPiece(double bpm, bool fast)
{
    const int bars = 24;
    Arrangement a(bpm, bars);
    const Chord Am{{A3, C4, E4}, 45}, F{{A3, C4, F4}, 41}, C{{G3, C4, E4}, 48}, G{{G3, B3, D4}, 43};
    // Four chords repeat six times in 24 bars. Each melody table lasts 32 beats, two rounds of the
    // cycle, so starts at beats 0, 32 and 64 meet the same chord.
    const Chord cycle[4] = {Am, F, C, G};
    for (int b = 0; b < bars; ++b) {
        const Chord& c = cycle[b % 4];
        const double bar = b * 4.0;
        arpeggio(a, b, c, fast ? 0.13f : 0.12f);
        for (int e = 0; e < 8; ++e) {
            // Over Am, with root 45, the eighths run 45, 45, 57, 45, 45, 45, 57, 52: octave jumps
            // on the third and seventh and a fifth leading into the next bar.
            const double r = c.root + ((e == 2 || e == 6) ? 12 : (e == 7 ? 7 : 0));
            a.note(bass, bar + e * 0.5, 0.42, r, e % 2 ? 0.34f : 0.42f, 0.0f, 0.0f);
        }
        for (double t : c.tones) a.note(pad, bar, 4.0, t, fast ? 0.06f : 0.07f, 0.0f, 0.5f);
        // drums
        const bool fullKit = fast || b >= 8;
        for (int k = 0; k < 4; ++k)
            if (fast || k % 2 == 0) a.hit(kick(0.8f), bar + k, 1.0f, 0.0f, 0.0f);
        if (fullKit) {
            a.hit(snare(0.42f, 500u + static_cast<unsigned>(b)), bar + 1, 1.0f, 0.1f, 0.2f);
            a.hit(snare(0.42f, 700u + static_cast<unsigned>(b)), bar + 3, 1.0f, 0.1f, 0.2f);
        }
        const int hats = fast ? 16 : 8;
        for (int h = 0; h < hats; ++h) {
            // Sixteen hats are a quarter beat apart and eight are half a beat apart, so both fill
            // the bar. The seed leaves room for 16 per bar, so no two hats share one.
            const double beat = bar + h * 4.0 / hats;
            const float vel = (h % 2) ? 0.09f : 0.14f;
            a.hit(hat(vel, 0.03, 3000u + static_cast<unsigned>(b * 16 + h)), beat, 1.0f, -0.3f, 0.0f);
        }
    }
    if (fast) {
        melody(a, lead, 0, kMelodyA, 0, 0.24f, -0.1f);
        // The doubling lies an octave lower at half the velocity and on the other side, which
        // thickens the lead without covering it.
        melody(a, lead, 0, kMelodyA, -12, 0.12f, 0.2f);
        melody(a, lead, 32, kMelodyB, 0, 0.24f, -0.1f);
        melody(a, lead, 32, kMelodyB, -12, 0.12f, 0.2f);
        melody(a, lead, 64, kMelodyA, 0, 0.24f, -0.1f);
        melody(a, glockenspiel, 64, kMelodyA, 12, 0.05f, 0.3f);
    } else {
        // The first eight bars have no lead, so the loop returns to a quieter opening each time
        // round.
        melody(a, lead, 32, kMelodyA, 0, 0.22f, -0.1f);
        melody(a, lead, 64, kMelodyB, 0, 0.22f, -0.1f);
        melody(a, glockenspiel, 64, kMelodyB, 12, 0.04f, 0.3f);
    }
    return a.render(0.82f);
}

}  // namespace

// In play: A minor, 116 bpm, 24 bars (about 50 s).
std::vector<float> gameMusic() { return playPiece(116.0, false); }

// Arcade at high speed: the same material at 140 bpm with a busier kit (about 41 s).
std::vector<float> gameAccMusic() { return playPiece(140.0, true); }

}  // namespace synth
