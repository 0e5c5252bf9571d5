/*
 * Renders every instrument and drum sample by sample into a fresh buffer whose length covers the
 * note plus its tail. Each sample combines oscillators or noise with an envelope computed from the
 * time t, and most voices also run through a Biquad. Phases, filters and noise generators are
 * local to the call, so notes never influence each other and equal arguments give equal samples.
 * Envelopes or fades bring each sound down to silence by the end of its buffer, which avoids a
 * click there.
 */
#include "Synth.h"

namespace synth {

Mono bell(double hz, double dur, float vel, double ratio, double index, double tau)
{
    // The decay starts at once and ignores dur, which only lengthens the buffer. After five time
    // constants the level is below 1%, so the final fade is barely heard; dur 0.5 with tau 0.6
    // gives 3.5 s.
    const double len = dur + 5.0 * tau;
    Mono out(static_cast<size_t>(samplesFor(len)));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The modulation dies away faster than the loudness, so the strike is rich in overtones
        // and the ring ends close to a pure sine.
        double mod = index * std::exp(-t / (0.4 * tau)) * std::sin(kTwoPi * hz * ratio * t);
        double v = std::sin(kTwoPi * hz * t + mod);
        float env = expDecay(t, tau) * attackRelease(t, 0.002, len, 0.0);
        out[i] = vel * env * static_cast<float>(v) * fadeOut(t, len, 0.05);
    }
    return out;
}

Mono electricPiano(double hz, double dur, float vel)
{
    const double release = 0.3;
    const double len = dur + release;
    Mono out(static_cast<size_t>(samplesFor(len)));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The modulation index falls from 1.35 towards 0.25, mellowing the tone while it rings.
        double index = 0.25 + 1.1 * std::exp(-t / 0.35);
        double body = std::sin(kTwoPi * hz * t + index * std::sin(kTwoPi * hz * t));
        double tine = 0.12 * std::exp(-t / 0.05) * std::sin(kTwoPi * hz * 7.0 * t);
        float env = expDecay(t, 1.4) * (t < 0.004 ? static_cast<float>(t / 0.004) : 1.0f);
        // The release multiplies the running decay instead of replacing it, so the level does not
        // jump at dur; 0.15 s later the factor is 0.5.
        if (t > dur) env *= static_cast<float>(std::fmax(0.0, 1.0 - (t - dur) / release));
        out[i] = vel * env * static_cast<float>(body + tine) * 0.8f;
    }
    return out;
}

Mono pad(double hz, double dur, float vel)
{
    const double attack = 0.5, release = 1.2;
    const double len = dur + release;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Biquad lp;
    // The cutoff follows the pitch, 880 Hz for a 220 Hz note, until the cap takes over from 450 Hz
    // upwards.
    lp.lowpass(std::fmin(hz * 4.0, 1800.0), 0.6);
    // At 220 Hz the outer saws lie about 1 Hz either side of the middle one, which gives a slow
    // beating. The staggered start phases keep the three from starting aligned.
    const double detune[3] = {1.0, 1.0045, 0.9957};
    double phase[3] = {0.0, 0.31, 0.67};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float v = 0.0f;
        for (int k = 0; k < 3; ++k) {
            double inc = hz * detune[k] / kRate;
            v += saw(phase[k], inc);
            phase[k] += inc;
        }
        float env;
        if (t < attack) env = static_cast<float>(t / attack);
        else if (t < dur) env = 1.0f;
        else env = static_cast<float>(std::fmax(0.0, 1.0 - (t - dur) / release));
        out[i] = vel * env * lp.process(v / 3.0f);
    }
    return out;
}

Mono bass(double hz, double dur, float vel)
{
    const double release = 0.08;
    const double len = dur + release;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Biquad lp;
    lp.lowpass(700.0, 0.8);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double inc = hz / kRate;
        float v = 0.7f * sine(phase) + 0.35f * saw(phase, inc);
        phase += inc;
        // After the 6 ms attack the level sinks from about 1 to a sustained 0.65; at 0.12 s it is
        // near 0.78.
        float env = (t < 0.006 ? static_cast<float>(t / 0.006) : 1.0f) * (0.65f + 0.35f * expDecay(t, 0.12));
        if (t > dur) env *= static_cast<float>(std::fmax(0.0, 1.0 - (t - dur) / release));
        out[i] = vel * env * lp.process(v);
    }
    return out;
}

Mono pluck(double hz, double dur, float vel)
{
    const double len = dur + 0.35;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Biquad lp;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The cutoff sweeps from 4000 Hz down towards 500 Hz. Redesigning every 32 samples, about
        // 0.7 ms, saves work, and it leaves the filter's delayed samples intact, so the sweep
        // continues smoothly. Index 0 also triggers it, so the filter is set before its first use.
        if (i % 32 == 0) lp.lowpass(500.0 + 3500.0 * std::exp(-t / 0.06), 0.9);
        double inc = hz / kRate;
        float v = 0.6f * saw(phase, inc) + 0.4f * square(phase, inc);
        phase += inc;
        float env = (t < 0.002 ? static_cast<float>(t / 0.002) : 1.0f) * expDecay(t, 0.16);
        out[i] = vel * env * lp.process(v) * fadeOut(t, len, 0.03);
    }
    return out;
}

Mono lead(double hz, double dur, float vel)
{
    const double release = 0.12;
    const double len = dur + release;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Biquad lp;
    lp.lowpass(2600.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Vibrato of 0.4% fades in over 0.3 s. Since the frequency varies, the phase is
        // accumulated step by step; computing it as hz times t would distort the pitch.
        double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::fmin(1.0, t / 0.3);
        double inc = hz * vibrato / kRate;
        float v = 0.55f * triangle(phase) + 0.3f * square(phase, inc) + 0.15f * sine(2.0 * phase);
        phase += inc;
        float env = (t < 0.012 ? static_cast<float>(t / 0.012) : 1.0f) * (0.75f + 0.25f * expDecay(t, 0.2));
        if (t > dur) env *= static_cast<float>(std::fmax(0.0, 1.0 - (t - dur) / release));
        out[i] = vel * env * lp.process(v);
    }
    return out;
}

Mono brass(double hz, double dur, float vel)
{
    const double release = 0.25;
    const double len = dur + release;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Biquad lp;
    double phase[2] = {0.0, 0.5};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        float env = t < 0.04 ? static_cast<float>(t / 0.04) : 0.8f + 0.2f * expDecay(t - 0.04, 0.15);
        if (t > dur) env *= static_cast<float>(std::fmax(0.0, 1.0 - (t - dur) / release));
        // The envelope drives the cutoff as well, so it must be computed first: 3000 Hz at full
        // level, 2480 Hz at the 0.8 sustain, and down towards 400 Hz as the note is released.
        if (i % 32 == 0) lp.lowpass(400.0 + 2600.0 * env, 0.8);
        float v = 0.0f;
        for (int k = 0; k < 2; ++k) {
            double inc = hz * (k ? 1.003 : 0.997) / kRate;
            v += 0.5f * saw(phase[k], inc);
            phase[k] += inc;
        }
        out[i] = vel * env * lp.process(v);
    }
    return out;
}

Mono kick(float vel)
{
    const double len = 0.32;
    Mono out(static_cast<size_t>(samplesFor(len)));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The pitch drops from 158 Hz towards 48 Hz within a few hundredths of a second, which
        // makes the thump.
        double hz = 48.0 + 110.0 * std::exp(-t / 0.035);
        phase += hz / kRate;
        // The click starts at its maximum, so the 0.8 ms onset in the product below is what lets
        // the buffer begin at zero.
        float click = t < 0.003 ? static_cast<float>(1.0 - t / 0.003) * 0.3f : 0.0f;
        out[i] = vel * onset(t, 0.0008) * (expDecay(t, 0.11) * sine(phase) + click) * fadeOut(t, len, 0.03);
    }
    return out;
}

Mono snare(float vel, std::uint32_t seed)
{
    const double len = 0.22;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Noise noise(seed);
    Biquad bp;
    bp.bandpass(2200.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        phase += 185.0 / kRate;
        float tone = 0.45f * expDecay(t, 0.04) * sine(phase);
        // The noise outlasts the 185 Hz tone slightly, leaving a rattle at the end of the hit. The
        // seed alone decides the noise sequence.
        float rattle = 0.9f * expDecay(t, 0.06) * bp.process(noise.white());
        out[i] = vel * onset(t, 0.001) * (tone + rattle) * fadeOut(t, len, 0.03);
    }
    return out;
}

Mono hat(float vel, double tau, std::uint32_t seed)
{
    // tau sets both decay and length: 0.05 gives a 0.3 s buffer, by whose end the level is about
    // 0.25%.
    const double len = tau * 6.0;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Noise noise(seed);
    Biquad hp;
    hp.highpass(7000.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        out[i] = vel * onset(t, 0.0005) * expDecay(t, tau) * hp.process(noise.white()) * fadeOut(t, len, 0.01);
    }
    return out;
}

Mono shaker(float vel, std::uint32_t seed)
{
    const double len = 0.09;
    Mono out(static_cast<size_t>(samplesFor(len)));
    Noise noise(seed);
    Biquad bp;
    bp.bandpass(6500.0, 1.2);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // Attack and release together span exactly len, so the envelope reaches zero at the end
        // without a fadeOut. Squaring it below softens the swell: halfway through the attack the
        // gain is 0.25.
        float env = attackRelease(t, 0.015, 0.0, len - 0.015);
        out[i] = vel * env * env * bp.process(noise.white());
    }
    return out;
}

}  // namespace synth
