// The generated sounds: every name the game plays exists, decodes as Ogg
// Vorbis, lasts what its use allows, is audible, and the loops and music
// pieces join their end to their start without a jump; mixed as the game
// mixes them, they leave room for an effect over the music, and the most the
// game can pile up reaches the device under full scale.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "DataFiles.h"
#include "platform/Headless.h"

namespace {

using datatest::buildPath;

struct SoundCase {
    const char* name;
    int channels;
    double minSeconds, maxSeconds;
    bool loops;  // repeats end to start: a ".loop.ogg" sample or a music stream
};

const SoundCase kSounds[] = {
    {"buttonclic.ogg", 1, 0.03, 0.08, false},
    {"roll.ogg", 1, 0.04, 0.12, false},
    {"roll2.ogg", 1, 0.04, 0.12, false},
    {"roll3.ogg", 1, 0.04, 0.12, false},
    {"roll4.ogg", 1, 0.04, 0.12, false},
    {"roce.loop.ogg", 1, 0.5, 2.0, true},
    {"gemfix.ogg", 1, 0.05, 0.2, false},
    {"gemexplode.ogg", 1, 0.2, 0.4, false},
    {"specialgemexplode.ogg", 1, 0.3, 0.6, false},
    {"skullstunt.ogg", 1, 0.3, 0.6, false},
    {"bonus.ogg", 1, 0.3, 0.8, false},
    {"coin.ogg", 1, 0.1, 0.3, false},
    {"getcoin.ogg", 1, 0.1, 0.3, false},
    // played on every frame of a score count-up: at most 30 ms
    {"counterincrease.ogg", 1, 0.005, 0.030, false},
    // must be over within the 2000 ms of the ReadyGo screen
    {"readygo.ogg", 1, 1.2, 2.0, false},
    // the end-of-game trigger waits for these to stop
    {"winmelody.ogg", 1, 2.0, 4.0, false},
    {"losemelody.ogg", 1, 2.0, 4.0, false},
    {"gembreak.ogg", 1, 0.3, 0.7, false},
    {"fanfare.ogg", 1, 3.0, 5.0, false},
    {"menu.music.ogg", 2, 30.0, 60.0, true},
    {"game.music.ogg", 2, 30.0, 60.0, true},
    {"gameacc.music.ogg", 2, 30.0, 60.0, true},
};

struct Decoded {
    int channels = 0;
    long rate = 0;
    long frames = 0;
    std::vector<std::vector<float>> pcm;  // per channel
};

bool decode(const std::string& path, Decoded& out, std::string& why)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        why = "not an Ogg Vorbis file";
        return false;
    }
    const vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = info->rate;
    out.frames = static_cast<long>(ov_pcm_total(&vf, -1));
    out.pcm.assign(static_cast<size_t>(out.channels), {});
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == 0) break;
        if (got < 0) {
            why = "a decoding error in the stream";
            ov_clear(&vf);
            return false;
        }
        for (int c = 0; c < out.channels; ++c)
            out.pcm[static_cast<size_t>(c)].insert(out.pcm[static_cast<size_t>(c)].end(), pcm[c], pcm[c] + got);
    }
    ov_clear(&vf);
    return true;
}

// Mean size of a sample-to-sample step over `count` samples from `from`.
double meanStep(const std::vector<float>& s, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t i = from; i + 1 < from + count; ++i) sum += std::fabs(s[i + 1] - s[i]);
    return sum / static_cast<double>(count - 1);
}

TEST(GeneratedSounds, EveryNamedSoundDecodesWithTheRightShape)
{
    for (const SoundCase& sc : kSounds) {
        SCOPED_TRACE(sc.name);
        Decoded d;
        std::string why;
        ASSERT_TRUE(decode(buildPath(std::string("data/sound/") + sc.name), d, why)) << why;
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.channels, sc.channels);
        const double seconds = static_cast<double>(d.frames) / static_cast<double>(d.rate);
        EXPECT_GE(seconds, sc.minSeconds);
        EXPECT_LE(seconds, sc.maxSeconds);
        ASSERT_EQ(static_cast<long>(d.pcm[0].size()), d.frames) << "decoded length differs from the stream's length";

        float peak = 0.0f;
        double energy = 0.0;
        for (const auto& ch : d.pcm)
            for (float v : ch) {
                peak = std::max(peak, std::fabs(v));
                energy += static_cast<double>(v) * v;
            }
        const double rms = std::sqrt(energy / static_cast<double>(d.frames * d.channels));
        EXPECT_GT(peak, 0.1f) << "practically silent";
        EXPECT_GT(rms, 0.01) << "practically silent";
        EXPECT_LE(peak, 1.0f) << "clipped";

        for (size_t c = 0; c < d.pcm.size(); ++c) {
            const auto& s = d.pcm[c];
            SCOPED_TRACE("channel " + std::to_string(c));
            ASSERT_GT(s.size(), 512u);
            if (sc.loops) {
                // the step from the last sample back to the first must look
                // like the steps around it, or every repeat clicks
                const double jump = std::fabs(s.back() - s.front());
                const double local = 0.5 * (meanStep(s, 0, 256) + meanStep(s, s.size() - 256, 256));
                EXPECT_LE(jump, 4.0 * local + 0.01)
                    << "loop seam jumps by " << jump << " where neighbouring steps are " << local;
            } else {
                // a one-shot fades to nothing instead of stopping mid-wave
                EXPECT_LT(std::fabs(s.back()), 0.02f) << "ends with a click";
            }
        }
    }
}

// ---- the mix

bool isMusic(const SoundCase& sc) { return std::string(sc.name).find(".music.ogg") != std::string::npos; }

// The share of full scale the mixer gives a sample: its volume in the game
// (the wheel's friction loop is turned down to 40 at start-up, every other
// sound plays at 100) under a master of 100.
float gameGain(const std::string& name)
{
    const int volume = name == "roce.loop.ogg" ? 40 : 100;
    return static_cast<float>(plat::test::heardVolume(volume, 100)) / 128.0f;
}

struct Loaded {
    Decoded pcm;
    float peak = 0.0f;  // of every channel, at the game's volume
};

const std::map<std::string, Loaded>& loadedSounds()
{
    static const std::map<std::string, Loaded> sounds = [] {
        std::map<std::string, Loaded> out;
        for (const SoundCase& sc : kSounds) {
            Loaded& l = out[sc.name];
            std::string why;
            if (!decode(buildPath(std::string("data/sound/") + sc.name), l.pcm, why))
                ADD_FAILURE() << sc.name << ": " << why;
            for (auto& ch : l.pcm.pcm)
                for (float& v : ch) {
                    v *= gameGain(sc.name);
                    l.peak = std::max(l.peak, std::fabs(v));
                }
        }
        return out;
    }();
    return sounds;
}

// The levels alone leave room for one effect over the music: only voices
// piling up reach the mix's soft limit.
TEST(GeneratedSounds, AnyEffectOverTheLoudestMomentOfTheMusicStaysUnderFullScale)
{
    const auto& sounds = loadedSounds();
    float worst = 0.0f;
    std::string pair;
    for (const SoundCase& music : kSounds) {
        if (!isMusic(music)) continue;
        for (const SoundCase& effect : kSounds) {
            if (isMusic(effect)) continue;
            const float sum = sounds.at(music.name).peak + sounds.at(effect.name).peak;
            if (sum > worst) {
                worst = sum;
                pair = std::string(effect.name) + " at its peak over the peak of " + music.name;
            }
        }
    }
    EXPECT_LT(worst, 1.0f) << pair << " reaches " << 20.0 * std::log10(worst) << " dBFS";
}

// The most the game can start in one frame of play, each sample with as many
// voices as it can start at once: a drag that sweeps a dozen holes in a frame
// starts every voice of the four roll sounds over the friction loop; a tick
// that crunches columns and runs together starts three crunches and three
// bonus chimes (a sample has three voices) besides the landing of the drop
// and one of each explosion sound (an explosion waits for its own sound to
// end); the score counter ticks once a frame; three coins are thrown and
// three picked. All of it starts at the loudest moment of the loudest piece.
TEST(GeneratedSounds, TheLoudestPileUpOfPlayReachesTheDeviceUnderFullScale)
{
    const auto& sounds = loadedSounds();
    // clang-format off
    const std::pair<const char*, int> pileUp[] = {
        {"roll.ogg", 3},      {"roll2.ogg", 3},          {"roll3.ogg", 3},  {"roll4.ogg", 3},
        {"roce.loop.ogg", 1}, {"skullstunt.ogg", 3},     {"bonus.ogg", 3},  {"gemfix.ogg", 1},
        {"gemexplode.ogg", 1}, {"specialgemexplode.ogg", 1}, {"coin.ogg", 3}, {"getcoin.ogg", 3},
        {"counterincrease.ogg", 1},
    };
    // clang-format on
    std::vector<float> effects;
    for (const auto& [name, voices] : pileUp) {
        const std::vector<float>& s = sounds.at(name).pcm.pcm[0];
        if (effects.size() < s.size()) effects.resize(s.size(), 0.0f);
        for (std::size_t i = 0; i < s.size(); ++i) effects[i] += static_cast<float>(voices) * s[i];
    }
    const std::size_t effectsPeak = static_cast<std::size_t>(
        std::max_element(effects.begin(), effects.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }) -
        effects.begin());

    std::string loudest;
    for (const SoundCase& sc : kSounds)
        if (isMusic(sc) && (loudest.empty() || sounds.at(sc.name).peak > sounds.at(loudest).peak)) loudest = sc.name;
    const Decoded& music = sounds.at(loudest).pcm;
    for (const auto& channel : music.pcm) {
        // The music's own peak of the same sign as the effects' meets it.
        const bool up = effects[effectsPeak] > 0.0f;
        const std::size_t musicPeak = static_cast<std::size_t>(
            (up ? std::max_element(channel.begin(), channel.end()) : std::min_element(channel.begin(), channel.end())) -
            channel.begin());
        float heard = 0.0f, mixed = 0.0f;
        for (std::size_t i = 0; i < effects.size(); ++i) {
            const std::size_t at = (musicPeak + channel.size() + i - effectsPeak) % channel.size();
            const float sum = channel[at] + effects[i];
            mixed = std::max(mixed, std::fabs(sum));
            heard = std::max(heard, std::fabs(plat::test::mixLimit(sum)));
        }
        ASSERT_GT(mixed, 1.0f) << "no pile-up: the case tests nothing";
        EXPECT_LT(heard, 1.0f) << "a mix of " << 20.0 * std::log10(mixed) << " dBFS over " << loudest;
    }

    // Each sound on its own passes the mix's last stage untouched, as made.
    for (const auto& [name, sound] : sounds)
        for (const auto& channel : sound.pcm.pcm) {
            SCOPED_TRACE(name);
            std::size_t changed = 0;
            for (float v : channel) changed += plat::test::mixLimit(v) != v;
            EXPECT_EQ(changed, 0u);
        }
}

}  // namespace
