/*
 * Maps difficulties 1..4 to names and back through one table indexed by difficulty minus one, so
 * the order of its entries must follow the numbers.
 */
#include "game/config/Difficulty.h"

#include <cctype>

namespace {

const char* const kNames[] = {"Easy", "Normal", "Hard", "Extreme"};

}  // namespace

std::string difficultyName(int difficulty)
{
    return difficulty >= 1 && difficulty <= 4 ? kNames[difficulty - 1] : kNames[0];
}

int difficultyFromName(const std::string& name)
{
    for (int d = 1; d <= 4; ++d)
        if (name == kNames[d - 1]) return d;
    return 1;
}

std::string upperCase(std::string text)
{
    // std::toupper is undefined for negative values other than EOF, which a signed char can hold,
    // hence the cast to unsigned char first.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
