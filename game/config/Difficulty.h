#pragma once
#include <string>

// "Easy", "Normal", "Hard" or "Extreme" for 1..4; any other value is "Easy".
std::string difficultyName(int difficulty);
// The difficulty of an exact, case-sensitive name; 1 for any other text.
int difficultyFromName(const std::string& name);
// The text in capital letters (ASCII).
std::string upperCase(std::string text);
