/*
 * Maps key indices to the characters they type and splits text into tokens, using free functions
 * that keep no state. isPrintableKey and keyToChar test the same ranges, so a change to one set of
 * keys has to be made in both.
 */
#include "engine/input/TextInput.h"

namespace vorl {

namespace {

constexpr unsigned kSpace = 4;
constexpr unsigned kFirstLetter = 25;      // "a"
constexpr unsigned kLastLetter = 50;       // "z"
constexpr unsigned kFirstDigit = 51;       // "0"
constexpr unsigned kLastDigit = 60;        // "9"
constexpr unsigned kFirstKeypadSign = 71;  // multiply, add, subtract, decimal, divide
constexpr unsigned kLastKeypadSign = 75;

}  // namespace

bool isPrintableKey(unsigned key)
{
    // Letters end at 50 and digits start at 51, so the single range 25 to 60 covers both without a
    // gap.
    return key == kSpace || (key >= kFirstLetter && key <= kLastDigit) ||
           (key >= kFirstKeypadSign && key <= kLastKeypadSign);
}

char keyToChar(unsigned key, bool shift)
{
    if (key == kSpace) return ' ';
    if (key >= kFirstLetter && key <= kLastLetter)
        return static_cast<char>((shift ? 'A' : 'a') + static_cast<int>(key - kFirstLetter));
    if (key >= kFirstDigit && key <= kLastDigit) return static_cast<char>('0' + static_cast<int>(key - kFirstDigit));
    // Key 73 picks index 2, the minus sign; the string follows the order of the key indices.
    if (key >= kFirstKeypadSign && key <= kLastKeypadSign) return "*+-./"[key - kFirstKeypadSign];
    return '\0';
}

void tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens)
{
    std::string::size_type start = text.find_first_not_of(delimiters, 0);
    while (start != std::string::npos) {
        const std::string::size_type end = text.find_first_of(delimiters, start);
        // For ",a,,b" split at "," the runs start at 1 and 4, giving "a" and "b"; neighbouring
        // delimiters yield no empty token.
        tokens.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = text.find_first_not_of(delimiters, end);
    }
}

}  // namespace vorl
