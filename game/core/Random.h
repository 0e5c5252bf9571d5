#pragma once
// The game's one source of pseudo-random numbers: every random draw of the
// game (stack shuffle, Puzzle layout, roll sounds, coin throws, spin
// directions) takes the next value of this sequence. It yields 0..32767 on
// every platform and starts from seed 1, so a run on the fake clock draws
// the same numbers every time.
#include <cstddef>
#include <utility>
#include <vector>

constexpr int kGameRandMax = 32767;

// The next value, 0..32767.
int gameRand();
// Restarts the sequence from seed.
void gameSrand(unsigned seed);

// r / 32767 x range for the next value r: a value in [0, range].
float randomFloat(float range);

// A value in [0, bound) with every value equally likely; bound 1..32768.
int gameRandBelow(int bound);

// A uniform random order of the elements.
template <class T>
void gameShuffle(std::vector<T>& items)
{
    for (std::size_t i = items.size(); i > 1; --i) {
        const std::size_t j = static_cast<std::size_t>(gameRandBelow(static_cast<int>(i)));
        std::swap(items[i - 1], items[j]);
    }
}
