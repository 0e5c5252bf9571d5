/*
 * Renders short sounds sample by sample or by mixing ready-made instrument notes into a buffer
 * whose length is fixed at the start. Loops over time build tones, filtered noise and envelopes,
 * while addAt lays bells, drums and other notes on top at a time in seconds. Apart from the
 * friction loop, each sound ends with closeTail and then normalise, in that order, so the level is
 * set on the signal as already faded. No state is kept between calls; filters, phases and noise
 * sources are locals of the call.
 */
#include "Effects.h"

#include <cmath>

namespace synth {

namespace {

// The zeros matter, since several effects only add into the buffer and would otherwise mix with
// leftovers. The length chosen here also places the final fade.
Mono silence(double seconds) { return Mono(static_cast<size_t>(samplesFor(seconds)), 0.0f); }

double timeOf(size_t i) { return static_cast<double>(i) / kRate; }

// Every one-shot starts on a half-millisecond ramp and ends on a short
// raised-cosine fade, so that it starts and stops without a click.
void closeTail(Mono& buf, double fade)
{
    // The length comes from the buffer itself, so the fade lands on its last samples whatever was
    // mixed before. Something added after this call would miss both ramps.
    const double len = static_cast<double>(buf.size()) / kRate;
    for (size_t i = 0; i < buf.size(); ++i) buf[i] *= onset(timeOf(i), 0.0005) * fadeOut(timeOf(i), len, fade);
}

void addAt(Mono& dst, const Mono& src, double seconds, float gain)
{
    // The start time becomes a sample offset here, so callers can think in seconds. The source
    // keeps its own envelope and gain only scales it.
    mixInto(dst, src, samplesFor(seconds), gain, false);
}

}  // namespace

Mono buttonClick()
{
    Mono out = silence(0.05);
    Noise noise(11);
    Biquad bp;
    bp.bandpass(3200.0, 1.5);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // The phase counts cycles and grows by frequency over sample rate, which keeps the wave
        // continuous while the pitch glides. It falls from 1700 Hz to 800 Hz in 30 ms (1250 Hz at
        // 15 ms) and then stays; without the fmin it would sink on to about 200 Hz by the end.
        phase += (1700.0 - 900.0 * std::fmin(1.0, t / 0.03)) / kRate;
        float tone = 0.8f * expDecay(t, 0.012) * sine(phase);
        float tick = 0.6f * expDecay(t, 0.002) * bp.process(noise.white());
        out[i] = tone + tick;
    }
    closeTail(out, 0.01);
    normalise(out, 0.6f);
    return out;
}

Mono roll(int variant)
{
    // The variant indexes both tables directly, so it must be 0 to 3. It also shifts the noise
    // seed, which gives the four variants different grain as well as different pitch.
    const double pitch[4] = {2100.0, 2350.0, 1900.0, 2600.0};
    const double body[4] = {420.0, 470.0, 390.0, 510.0};
    Mono out = silence(0.07);
    Noise noise(21u + static_cast<unsigned>(variant));
    Biquad bp, low;
    bp.bandpass(pitch[variant], 4.0);
    low.bandpass(body[variant], 3.0);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // One noise value is drawn per sample and shared by both filters and the second catch, so
        // the parts sound like one strike. Separate draws would also change the noise sequence.
        float n = noise.white();
        float click = expDecay(t, 0.004) * bp.process(n) * 2.0f;
        float knock = expDecay(t, 0.012) * low.process(n) * 1.5f;
        // a second, softer catch of the ratchet 18 ms later
        float second = t > 0.018 ? 0.35f * expDecay(t - 0.018, 0.003) * n : 0.0f;
        out[i] = click + knock + second;
    }
    closeTail(out, 0.015);
    normalise(out, 0.5f);
    return out;
}

// The loop is made periodic by construction: the noise is filtered twice round
// the circle (so the filter state at the end matches the start) and every
// modulation completes whole cycles in the period.
Mono wheelFriction()
{
    // The length must stay a whole period of the modulations below. There is no closeTail in this
    // function, because a fade at the ends would be heard as a dip at each repeat.
    const size_t n = static_cast<size_t>(kRate);  // exactly one second
    Noise noise(31);
    Mono raw(n);
    // The noise is stored before filtering because both laps have to run over identical input.
    for (auto& v : raw) v = noise.white();
    Mono out(n, 0.0f);
    Biquad lo, hi;
    lo.bandpass(520.0, 1.2);
    hi.bandpass(1500.0, 2.5);
    for (int lap = 0; lap < 2; ++lap)
        for (size_t i = 0; i < n; ++i) {
            float a = lo.process(raw[i]);
            float b = hi.process(raw[i]);
            // The first lap only brings the filters to the state they have at the end of the
            // circle; its output is dropped.
            if (lap == 1) out[i] = a + 0.35f * b;
        }
    for (size_t i = 0; i < n; ++i) {
        // The position p runs from 0 to just below 1, so the sample after the last would equal the
        // first. A new modulation needs a whole number in place of 12 or 2; a constant phase such
        // as 0.7 does no harm to the join.
        double p = static_cast<double>(i) / static_cast<double>(n);
        // 12 grinding pulses a second plus a slow swell, both whole cycles
        double grind = 0.75 + 0.25 * std::sin(kTwoPi * 12.0 * p);
        double swell = 0.85 + 0.15 * std::sin(kTwoPi * 2.0 * p + 0.7);
        out[i] *= static_cast<float>(grind * swell);
    }
    normalise(out, 0.45f);
    return out;
}

Mono gemFix()
{
    Mono out = silence(0.1);
    Noise noise(41);
    Biquad lp;
    lp.lowpass(1800.0, 0.7);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // The thud drops quickly from 180 Hz towards 70 Hz and is near 110 Hz after 20 ms. The
        // glint below has a fixed pitch, so it can use time times frequency without an accumulated
        // phase.
        phase += (70.0 + 110.0 * std::exp(-t / 0.02)) / kRate;
        float thud = expDecay(t, 0.03) * sine(phase);
        float tap = 0.5f * expDecay(t, 0.004) * lp.process(noise.white());
        float glint = 0.12f * expDecay(t, 0.02) * sine(t * 2900.0);
        out[i] = thud + tap + glint;
    }
    closeTail(out, 0.02);
    normalise(out, 0.7f);
    return out;
}

Mono gemExplode()
{
    Mono out = silence(0.3);
    Noise noise(51);
    Biquad lp;
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        // The cutoff falls from 5600 Hz towards 600 Hz, about 2440 Hz at 50 ms. Recomputing it
        // every 16 samples is cheaper than each sample, and as 0 is a multiple of 16 the filter is
        // set before its first use.
        if (i % 16 == 0) lp.lowpass(600.0 + 5000.0 * std::exp(-t / 0.05), 0.8);
        phase += (320.0 * std::exp(-t / 0.08) + 90.0) / kRate;
        float pop = 0.8f * expDecay(t, 0.05) * sine(phase);
        float burst = 0.7f * expDecay(t, 0.07) * lp.process(noise.white());
        out[i] = pop + burst;
    }
    // glassy crystal partials
    const double partials[4] = {1318.5, 1975.5, 2793.0, 3520.0};
    // The partials enter 5 ms apart, at 0, 5, 10 and 15 ms, which spreads their attacks slightly.
    for (int k = 0; k < 4; ++k) addAt(out, bell(partials[k], 0.05, 0.12f, 1.41, 0.6, 0.07), 0.005 * k, 1.0f);
    closeTail(out, 0.04);
    normalise(out, 0.7f);
    return out;
}

Mono specialGemExplode()
{
    Mono out = silence(0.42);
    Noise noise(61);
    Biquad shimmer;
    shimmer.bandpass(7500.0, 1.5);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        out[i] = 0.15f * attackRelease(t, 0.01, 0.05, 0.3) * shimmer.process(noise.white());
    }
    // rising sparkle: E6 G#6 B6 E7
    const double notes[4] = {88, 92, 95, 100};
    // Starts are 45 ms apart, so the last note comes in at 135 ms, well inside the 420 ms buffer.
    for (int k = 0; k < 4; ++k) addAt(out, bell(midiToHz(notes[k]), 0.05, 0.4f, 3.0, 1.0, 0.09), 0.045 * k, 1.0f);
    // The plain explosion arrives already faded and levelled, so a change to gemExplode changes
    // this sound too. Its 0.3 s fit within the buffer.
    addAt(out, gemExplode(), 0.0, 0.5f);
    closeTail(out, 0.05);
    normalise(out, 0.7f);
    return out;
}

Mono skullStunt()
{
    Mono out = silence(0.4);
    Noise noise(71);
    Biquad lp, bp;
    bp.bandpass(900.0, 0.9);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        if (i % 16 == 0) lp.lowpass(300.0 + 1500.0 * std::exp(-t / 0.1), 1.2);
        double hz = 140.0 * std::exp(-t / 0.25) + 45.0;
        // The step in cycles per sample is kept in a variable because saw needs it as well as the
        // phase. The pitch falls from 185 Hz towards 45 Hz.
        double inc = hz / kRate;
        phase += inc;
        float growl = lp.process(saw(phase, inc)) * attackRelease(t, 0.005, 0.12, 0.25);
        // crunch: noise chopped into grains
        float grain = (std::fmod(t, 0.022) < 0.009) ? 1.0f : 0.25f;
        float crunch = 0.9f * grain * expDecay(t, 0.08) * bp.process(noise.white());
        out[i] = growl + crunch;
    }
    closeTail(out, 0.06);
    normalise(out, 0.7f);
    return out;
}

Mono bonus()
{
    Mono out = silence(0.5);
    addAt(out, bell(midiToHz(88), 0.1, 0.5f, 3.5, 1.0, 0.15), 0.0, 1.0f);    // E6
    addAt(out, bell(midiToHz(95), 0.3, 0.5f, 3.5, 1.0, 0.18), 0.09, 1.0f);   // B6
    addAt(out, bell(midiToHz(100), 0.2, 0.2f, 2.0, 0.8, 0.12), 0.09, 1.0f);  // E7 shimmer
    closeTail(out, 0.08);
    normalise(out, 0.6f);
    return out;
}

Mono coinThrow()
{
    Mono out = silence(0.2);
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        double hz = t < 0.06 ? midiToHz(83) : midiToHz(88);  // B5 then E6
        double inc = hz / kRate;
        // The pitch jumps at 60 ms but the phase runs on, so the second note continues the wave
        // where the first left it.
        phase += inc;
        float v = 0.6f * square(phase, inc) + 0.4f * sine(phase);
        // The first note is held at a steady level; the decay counts from 60 ms, so the second
        // note begins at its full strength.
        float env = t < 0.06 ? 0.6f : expDecay(t - 0.06, 0.05);
        out[i] = env * v;
    }
    Biquad lp;
    lp.lowpass(5000.0, 0.7);
    // Filtering the finished mix in place, in time order, rounds off the square wave's edges.
    for (auto& v : out) v = lp.process(v);
    closeTail(out, 0.03);
    normalise(out, 0.4f);
    return out;
}

Mono coinPick()
{
    Mono out = silence(0.2);
    const double notes[3] = {84, 88, 91};  // C6 E6 G6
    for (int k = 0; k < 3; ++k) addAt(out, bell(midiToHz(notes[k]), 0.03, 0.5f, 2.0, 1.2, 0.06), 0.035 * k, 1.0f);
    closeTail(out, 0.03);
    normalise(out, 0.6f);
    return out;
}

Mono counterIncrease()
{
    Mono out = silence(0.025);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        out[i] = expDecay(t, 0.005) * sine(t * 2600.0) * attackRelease(t, 0.001, 0.0, 0.024);
    }
    closeTail(out, 0.008);
    // The target level is far below the 0.4 to 0.7 of the other sounds here, which keeps this tick
    // in the background.
    normalise(out, 0.18f);
    return out;
}

Mono readyGo()
{
    Mono out = silence(1.8);
    // "ready": a soft two-note call at the start
    addAt(out, bell(midiToHz(69), 0.3, 0.45f, 1.0, 0.8, 0.35), 0.0, 1.0f);
    addAt(out, bell(midiToHz(76), 0.3, 0.45f, 1.0, 0.8, 0.35), 0.16, 1.0f);
    // "go": a bright A major chord one second later, with a rising whoosh
    const double chord[4] = {81, 85, 88, 93};
    for (double n : chord) addAt(out, bell(midiToHz(n), 0.4, 0.3f, 2.0, 1.4, 0.3), 1.0, 1.0f);
    Noise noise(81);
    Biquad bp;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        if (t < 0.75 || t > 1.25) continue;
        if (i % 32 == 0) bp.bandpass(800.0 + 5000.0 * (t - 0.75) / 0.5, 2.0);
        // The envelope climbs from 0 at 0.75 s to 1 at 1.0 s, where the chord enters, and is back
        // at 0 at 1.25 s. It is squared when used, so 0.875 s gives 0.5 and then 0.25, a swell
        // that gathers late.
        float env = t < 1.0 ? static_cast<float>((t - 0.75) / 0.25) : static_cast<float>((1.25 - t) / 0.25);
        out[i] += 0.35f * env * env * bp.process(noise.white());
    }
    closeTail(out, 0.2);
    normalise(out, 0.7f);
    return out;
}

Mono winMelody()
{
    Mono out = silence(3.0);
    // G4 C5 E5 G5, then C6 over a C major chord that rings out
    const double run[4] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k) addAt(out, electricPiano(midiToHz(run[k]), 0.14, 0.6f), 0.13 * k, 1.0f);
    // The run steps by 0.13 s, so 0.52 s is exactly where a fifth note would fall. The chord and
    // bass below share that start; a new run spacing means moving them too.
    addAt(out, bell(midiToHz(84), 1.2, 0.5f, 2.0, 1.0, 0.7), 0.52, 1.0f);
    const double chord[3] = {60, 64, 67};
    for (double n : chord) {
        addAt(out, electricPiano(midiToHz(n), 1.8, 0.35f), 0.52, 1.0f);
        addAt(out, pad(midiToHz(n), 1.0, 0.12f), 0.52, 1.0f);
    }
    addAt(out, bass(midiToHz(48), 1.6, 0.45f), 0.52, 1.0f);
    closeTail(out, 0.5);
    normalise(out, 0.7f);
    return out;
}

Mono loseMelody()
{
    Mono out = silence(3.0);
    // three sinking steps and a long low note, soft and round
    const double steps[4] = {67, 66, 65, 64};
    const double starts[4] = {0.0, 0.4, 0.8, 1.2};
    const double lengths[4] = {0.32, 0.32, 0.32, 1.2};
    // Only the first three steps go through lead; the fourth is built by hand below because its
    // pitch moves while it sounds.
    for (int k = 0; k < 3; ++k) addAt(out, lead(midiToHz(steps[k]), lengths[k], 0.5f), starts[k], 1.0f);
    // the last one is longer and sags a little
    Mono last(static_cast<size_t>(samplesFor(lengths[3] + 0.4)));
    double phase = 0.0;
    for (size_t i = 0; i < last.size(); ++i) {
        double t = timeOf(i);
        double vibrato = 1.0 + 0.006 * std::sin(kTwoPi * 5.0 * t) * std::fmin(1.0, t / 0.4);
        // The note sinks 0.6 of a semitone over its 1.2 s, from 64 to 63.4, and the fmin holds it
        // there through the release. The vibrato deepens over the first 0.4 s to 0.6 percent
        // either way.
        phase += vibrato * midiToHz(steps[3] - 0.6 * std::fmin(1.0, t / lengths[3])) / kRate;
        last[i] = 0.5f * triangle(phase) * attackRelease(t, 0.02, lengths[3], 0.35);
    }
    addAt(out, last, starts[3], 1.0f);
    const double chord[3] = {48, 51, 55};  // C minor, low
    for (double n : chord) addAt(out, pad(midiToHz(n), 1.4, 0.14f), 1.2, 1.0f);
    Biquad lp;
    lp.lowpass(2200.0, 0.7);
    for (auto& v : out) v = lp.process(v);
    closeTail(out, 0.5);
    normalise(out, 0.6f);
    return out;
}

Mono gemBreak()
{
    Mono out = silence(0.5);
    Noise noise(91);
    Biquad hp;
    hp.highpass(2500.0, 0.7);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = timeOf(i);
        out[i] = 0.8f * expDecay(t, 0.03) * hp.process(noise.white());
    }
    // crack partials and falling shards
    const double crack[3] = {2217.0, 3331.0, 4612.0};
    for (int k = 0; k < 3; ++k) addAt(out, bell(crack[k], 0.02, 0.25f, 1.73, 1.5, 0.05), 0.0, 1.0f);
    // A second noise source keeps the shards' times and pitches independent of how many samples
    // the loop above has drawn.
    Noise shards(92);
    for (int k = 0; k < 7; ++k) {
        // The time is drawn before the pitch, and swapping the two draws would give other shards.
        // Base times run from 60 ms to 360 ms in steps of 50 ms, while the level falls from 0.18
        // to 0.072.
        double when = 0.06 + 0.05 * k + 0.02 * shards.uniform();
        double hz = 2600.0 + 2400.0 * shards.uniform();
        addAt(out, bell(hz, 0.01, 0.18f * (1.0f - 0.1f * static_cast<float>(k)), 1.41, 0.5, 0.03), when, 1.0f);
    }
    closeTail(out, 0.08);
    normalise(out, 0.6f);
    return out;
}

Mono fanfare()
{
    Mono out = silence(4.2);
    const double beat = 0.18;
    // G4 G4 G4 C5 . G4 C5 E5 G5 (held) over a C major chord
    const double notes[8][3] = {{67, 0, 0.8}, {67, 1, 0.8}, {67, 2, 0.8}, {72, 3, 2.5},
                                {67, 6, 0.9}, {72, 7, 0.9}, {76, 8, 0.9}, {79, 9, 9.0}};
    // Each row holds the MIDI note, its start and its length, both in beats of 0.18 s. The last
    // note starts at beat 9, which is 1.62 s, and lasts 9 beats to 3.24 s, before the final fade
    // begins at 3.4 s.
    for (const auto& n : notes) addAt(out, brass(midiToHz(n[0]), n[2] * beat, 0.5f), n[1] * beat, 1.0f);
    const double chord[3] = {60, 64, 67};
    // The chord is moved down an octave to sit under the tune, and it ends one beat before the
    // held top note.
    for (double n : chord) addAt(out, brass(midiToHz(n - 12), 8.0 * beat, 0.22f), 9 * beat, 1.0f);
    addAt(out, bell(midiToHz(91), 1.0, 0.18f, 2.0, 1.0, 0.8), 9 * beat, 1.0f);
    // timpani-like hits
    addAt(out, kick(0.7f), 3 * beat, 1.0f);
    addAt(out, kick(0.9f), 9 * beat, 1.0f);
    closeTail(out, 0.8);
    normalise(out, 0.7f);
    return out;
}

}  // namespace synth
