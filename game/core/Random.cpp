#include "game/core/Random.h"

namespace {

// The generator of the C standard's example rand(): a fixed sequence from
// each seed, 15 bits per value.
unsigned long g_next = 1;

}  // namespace

int gameRand()
{
    g_next = (g_next * 1103515245ul + 12345ul) & 0xFFFFFFFFul;
    return static_cast<int>((g_next / 65536ul) % 32768ul);
}

void gameSrand(unsigned seed) { g_next = seed; }

float randomFloat(float range) { return static_cast<float>(gameRand()) / static_cast<float>(kGameRandMax) * range; }

int gameRandBelow(int bound)
{
    if (bound <= 1) return 0;
    // Values past the last whole multiple of bound are drawn again, so that
    // the remainder is not biased towards small values.
    const int limit = (kGameRandMax + 1) - (kGameRandMax + 1) % bound;
    int r = gameRand();
    while (r >= limit) r = gameRand();
    return r % bound;
}
