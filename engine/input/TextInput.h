#pragma once
#include <string>
#include <vector>

namespace vorl {

// Key indices of the key table (0 "left" .. 92 "oem7") as typed characters.
// True for space, the letters and digits of the main keyboard and the
// keypad's operator keys.
bool isPrintableKey(unsigned key);
// The character a key types: letters follow shift, digits and signs do not;
// the character 0 for every key that types nothing.
char keyToChar(unsigned key, bool shift);

// Appends every maximal run of non-delimiter characters of text to tokens,
// in order (tokens is not emptied first). delimiters is a set of characters.
void tokenize(const std::string& text, const std::string& delimiters, std::vector<std::string>& tokens);

}  // namespace vorl
