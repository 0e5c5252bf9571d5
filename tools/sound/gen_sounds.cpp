// gen_sounds: synthesises the game's sound samples, loops and music.
//
//   gen_sounds OUT_DIR NAME...
//
// Writes OUT_DIR/NAME for every NAME given, each one of the names of the
// table below (the names the game plays). Effects are mono, music is stereo,
// all at 44.1 kHz, encoded as Ogg Vorbis at one fixed quality. Exit status 0
// on success; 1 with a message on stderr for an unknown name or a failed write.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"
#include "OggWriter.h"

namespace {

constexpr float kQuality = 0.4f;

// The recipes set the sounds' loudness against each other (an effect's peak,
// the music's peak); every sound then leaves here this much quieter, so that
// any one effect over the loudest moment of the music stays under full
// scale. A single factor for all keeps them as loud as before relative to
// each other and to the music. Voices piling up beyond that are left to the
// soft limit of the platform's mix.
constexpr float kMasterLevel = 0.63f;  // -4 dB

struct Entry {
    const char* name;
    int channels;
    std::vector<float> (*make)();
};

template <synth::Mono (*F)()>
std::vector<float> mono()
{
    return F();
}
template <int Variant>
std::vector<float> rollVariant()
{
    return synth::roll(Variant);
}

const Entry kSounds[] = {
    {"buttonclic.ogg", 1, mono<synth::buttonClick>},
    {"roll.ogg", 1, rollVariant<0>},
    {"roll2.ogg", 1, rollVariant<1>},
    {"roll3.ogg", 1, rollVariant<2>},
    {"roll4.ogg", 1, rollVariant<3>},
    {"roce.loop.ogg", 1, mono<synth::wheelFriction>},
    {"gemfix.ogg", 1, mono<synth::gemFix>},
    {"gemexplode.ogg", 1, mono<synth::gemExplode>},
    {"specialgemexplode.ogg", 1, mono<synth::specialGemExplode>},
    {"skullstunt.ogg", 1, mono<synth::skullStunt>},
    {"bonus.ogg", 1, mono<synth::bonus>},
    {"coin.ogg", 1, mono<synth::coinThrow>},
    {"getcoin.ogg", 1, mono<synth::coinPick>},
    {"counterincrease.ogg", 1, mono<synth::counterIncrease>},
    {"readygo.ogg", 1, mono<synth::readyGo>},
    {"winmelody.ogg", 1, mono<synth::winMelody>},
    {"losemelody.ogg", 1, mono<synth::loseMelody>},
    {"gembreak.ogg", 1, mono<synth::gemBreak>},
    {"fanfare.ogg", 1, mono<synth::fanfare>},
    {"menu.music.ogg", 2, synth::menuMusic},
    {"game.music.ogg", 2, synth::gameMusic},
    {"gameacc.music.ogg", 2, synth::gameAccMusic},
};

const Entry* find(const std::string& name)
{
    for (const Entry& e : kSounds)
        if (name == e.name) return &e;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: gen_sounds OUT_DIR NAME...\n";
        return 2;
    }
    const std::string outDir = argv[1];
    try {
        for (int i = 2; i < argc; ++i) {
            const Entry* e = find(argv[i]);
            if (!e) throw std::runtime_error(std::string("no recipe for the sound \"") + argv[i] + "\"");
            std::vector<float> pcm = e->make();
            for (float& v : pcm) v *= kMasterLevel;
            synth::writeOggVorbis(outDir + "/" + e->name, pcm, e->channels, synth::kRate, kQuality);
        }
    } catch (const std::exception& ex) {
        std::cerr << "gen_sounds: " << ex.what() << "\n";
        return 1;
    }
    return 0;
}
