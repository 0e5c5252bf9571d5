#pragma once
// Building blocks of gen_sounds: oscillators, envelopes, noise, filters and
// a few instruments, all on float PCM at kRate samples per second.
//
// Everything is deterministic: noise comes from a seeded generator, and no
// clock or global state is read.
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

inline int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// xorshift32: the same sequence for the same seed on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float white()
    {  // uniform in [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }
    float uniform() { return 0.5f * (white() + 1.0f); }  // [0, 1)

private:
    std::uint32_t state_;
};

// Oscillators take a phase in cycles; fractional part is used.
inline double frac(double x) { return x - std::floor(x); }
inline float sine(double phase) { return static_cast<float>(std::sin(kTwoPi * phase)); }
inline float triangle(double phase)
{
    double p = frac(phase);
    return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
}

// Band-limited saw and square (polyBLEP); `inc` is the phase step per sample.
inline double polyBlep(double t, double inc)
{
    if (t < inc) {
        t /= inc;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - inc) {
        t = (t - 1.0) / inc;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
inline float saw(double phase, double inc)
{
    double p = frac(phase);
    return static_cast<float>(2.0 * p - 1.0 - polyBlep(p, inc));
}
inline float square(double phase, double inc)
{
    double p = frac(phase);
    double v = p < 0.5 ? 1.0 : -1.0;
    v += polyBlep(p, inc);
    v -= polyBlep(frac(p + 0.5), inc);
    return static_cast<float>(v);
}

// Envelope pieces, t in seconds.
inline float expDecay(double t, double tau) { return t < 0 ? 0.0f : static_cast<float>(std::exp(-t / tau)); }
inline float attackRelease(double t, double attack, double hold, double release)
{
    if (t < 0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    if (t < attack + hold) return 1.0f;
    double r = t - attack - hold;
    return r < release ? static_cast<float>(1.0 - r / release) : 0.0f;
}
// Linear ramp 0 -> 1 over the first `len` seconds: keeps onsets free of clicks.
inline float onset(double t, double len) { return t >= len ? 1.0f : static_cast<float>(t / len); }
// Smooth (raised-cosine) fade factor going 1 -> 0 over the last `len` seconds before `end`.
inline float fadeOut(double t, double end, double len)
{
    if (t >= end) return 0.0f;
    if (t <= end - len) return 1.0f;
    double x = (end - t) / len;
    return static_cast<float>(0.5 - 0.5 * std::cos(kPi * x));
}

// RBJ biquad.
class Biquad {
public:
    void lowpass(double hz, double q) { design(hz, q, 0); }
    void highpass(double hz, double q) { design(hz, q, 1); }
    void bandpass(double hz, double q) { design(hz, q, 2); }
    float process(float x)
    {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    void design(double hz, double q, int kind)
    {
        double nyquistSafe = std::fmin(hz, 0.45 * kRate);
        double w = kTwoPi * nyquistSafe / kRate;
        double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double a0 = 1.0 + alpha;
        if (kind == 0) {
            b0_ = (1.0 - cw) / 2.0;
            b1_ = 1.0 - cw;
            b2_ = b0_;
        } else if (kind == 1) {
            b0_ = (1.0 + cw) / 2.0;
            b1_ = -(1.0 + cw);
            b2_ = b0_;
        } else {
            b0_ = alpha;
            b1_ = 0.0;
            b2_ = -alpha;
        }
        a1_ = -2.0 * cw;
        a2_ = 1.0 - alpha;
        b0_ /= a0;
        b1_ /= a0;
        b2_ /= a0;
        a1_ /= a0;
        a2_ /= a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Peak normalisation; a silent buffer stays silent.
inline void normalise(Mono& buf, float peak)
{
    float m = 0.0f;
    for (float v : buf) m = std::fmax(m, std::fabs(v));
    if (m <= 0.0f) return;
    for (float& v : buf) v *= peak / m;
}

// Adds `src` into `dst` from `offset`; samples past the end of dst are
// dropped, or wrapped to its start when `wrap` is set (for loops).
inline void mixInto(std::vector<float>& dst, const Mono& src, long offset, float gain, bool wrap)
{
    const long n = static_cast<long>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        long at = offset + static_cast<long>(i);
        if (wrap) {
            at %= n;
            if (at < 0) at += n;
        } else if (at < 0 || at >= n) {
            continue;
        }
        dst[static_cast<size_t>(at)] += gain * src[i];
    }
}

// --- instruments: each renders one note of `dur` seconds (plus its own tail)
// at frequency `hz` with loudness `vel` 0..1 into a new mono buffer.

Mono bell(double hz, double dur, float vel, double ratio = 3.5, double index = 2.0, double tau = 0.6);
Mono electricPiano(double hz, double dur, float vel);
Mono pad(double hz, double dur, float vel);
Mono bass(double hz, double dur, float vel);
Mono pluck(double hz, double dur, float vel);
Mono lead(double hz, double dur, float vel);
Mono brass(double hz, double dur, float vel);
Mono kick(float vel);
Mono snare(float vel, std::uint32_t seed);
Mono hat(float vel, double tau, std::uint32_t seed);
Mono shaker(float vel, std::uint32_t seed);

}  // namespace synth
