// The last stage of the sound mix, between the mixer and the device.
//
// The mixer adds its voices up in 32-bit float, so a pile-up of voices (a
// fast drag starts a roll sound for every hole it passes, up to every voice of
// the four roll sounds in one frame, over the music) can go past full scale,
// where a 16-bit sound card would clip it into a crackle. Below the knee the
// mix passes untouched, so any sound heard on its own is heard as made; above
// it the mix bends smoothly towards a ceiling it never reaches, under full
// scale.
#include "Internal.h"

#include <cmath>

namespace {

constexpr float kKnee = 0.708f;     // -3 dBFS
constexpr float kCeiling = 0.977f;  // -0.2 dBFS

}  // namespace

namespace plat::detail {

float limitSample(float mixed)
{
    const float size = std::fabs(mixed);
    if (size <= kKnee) return mixed;
    // tanh leaves the knee with the straight line's slope, so the bend adds no edge.
    const float room = kCeiling - kKnee;
    const float bent = kKnee + room * std::tanh((size - kKnee) / room);
    return mixed < 0.0f ? -bent : bent;
}

void SDLCALL limitMix(void*, Uint8* stream, int bytes)
{
    float* samples = reinterpret_cast<float*>(stream);
    const int count = bytes / static_cast<int>(sizeof(float));
    for (int i = 0; i < count; ++i) samples[i] = limitSample(samples[i]);
}

}  // namespace plat::detail
