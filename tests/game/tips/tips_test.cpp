// The tutorial pages and the tips, against the texts kept in the fixture.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/tips/Tips.h"
#include "support/TestSupport.h"

namespace {

// Compares the tutorial and tip tables with a tab-separated fixture: kind, row number, text and,
// where there is one, picture. replaceSite puts the maker's address into the expected text before
// the comparison. A second test changes that address through the environment.
std::string fixture()
{
    return vorl::testkit::readFile(std::string(VORL_TEST_SOURCE_DIR) + "/tests/game/fixtures/texts.txt");
}

std::string replaceSite(std::string text)
{
    // Only the first %SITE% in a text is replaced.
    const std::size_t at = text.find("%SITE%");
    if (at != std::string::npos) text.replace(at, 6, makerSite());
    return text;
}

TEST(Tips, EveryRowAsWritten)
{
    std::istringstream in(fixture());
    int tutorialRows = 0, tipRows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::size_t from = 0;
        for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
            cells.push_back(line.substr(from, tab - from));
        // The last cell has no tab after it, so the loop leaves it over.
        cells.push_back(line.substr(from));
        ASSERT_GE(cells.size(), 3u) << line;
        const std::size_t row = std::stoul(cells[1]);
        const std::string text = replaceSite(cells[2]);
        if (cells[0] == "tutorial") {
            ++tutorialRows;
            ASSERT_LT(row, tutorialTexts.size());
            EXPECT_EQ(tutorialTexts[row], text) << "page " << row;
            // A tutorial row must have a picture: at(3) throws if the cell is missing.
            EXPECT_EQ(tutorialImages[row], cells.at(3)) << "page " << row;
        } else {
            ++tipRows;
            ASSERT_LT(row, tipTexts().size());
            EXPECT_EQ(tipTexts()[row], text) << "tip " << row;
            if (cells.size() > 3) EXPECT_EQ(tipImages.at(row), cells[3]) << "tip " << row;
            else EXPECT_EQ(row, static_cast<std::size_t>(kPuzzleTip)) << "only the Puzzle tip has no picture row";
        }
    }
    // The totals catch an empty or shortened fixture, which the loop alone would pass.
    EXPECT_EQ(tutorialRows, 6);
    EXPECT_EQ(tipRows, 16);
    EXPECT_EQ(tipImages.size(), 15u);
}

TEST(Tips, TheMakersAddressIsASetting)
{
    // This holds only if WENDRATH_MAKER_SITE is not set beforehand.
    EXPECT_EQ(makerSite(), "https://wendrath.example");
    setenv("WENDRATH_MAKER_SITE", "https://games.example.org", 1);
    EXPECT_EQ(makerSite(), "https://games.example.org");
    // Removed again so that later tests see the default address.
    unsetenv("WENDRATH_MAKER_SITE");
    EXPECT_NE(tipTexts()[13].find(makerSite() + "."), std::string::npos);
}

}  // namespace
