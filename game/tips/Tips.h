#pragma once
// The texts the game teaches itself with: the six tutorial pages and the
// tips of the "Tip" dialog. Fixed for the whole run; rows are shown as they
// stand.
#include <array>
#include <string>

constexpr int kTutorialPages = 6;
constexpr int kTipRows = 16;       // rows 0..14 in turn, row 15 the Puzzle tip
constexpr int kTipImageRows = 15;  // no picture row for the Puzzle tip
constexpr int kPuzzleTip = 15;

// Text of tutorial page i (the label "t/text") and the sequence its image
// "t/image" plays.
extern const std::array<std::string, kTutorialPages> tutorialTexts;
extern const std::array<std::string, kTutorialPages> tutorialImages;

// Tip texts (row 10 is empty and still counts) and the icon sequences of the
// "Tip" dialog (empty: no icon).
const std::array<std::string, kTipRows>& tipTexts();
extern const std::array<std::string, kTipImageRows> tipImages;

// The maker's web address named in tip 13: WENDRATH_MAKER_SITE when set, else
// "https://wendrath.example".
std::string makerSite();
