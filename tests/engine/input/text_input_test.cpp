/*
 * Checks two text helpers by plain calls, without an engine fixture: the turning of a key index
 * and shift state into a character, and the splitting of a string at delimiters. Key names go
 * through the platform's key table first, so the rows hold for that table's numbering. Expected
 * results stand in tables, and a failing row prints its own input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform.h"
#include "engine/input/TextInput.h"

namespace {

using vorl::isPrintableKey;
using vorl::keyToChar;
using vorl::tokenize;

struct Typed {
    const char* key;  // a key-table name
    bool shift;
    char expected;
};

TEST(KeyToChar, TypesWhatTheTextBoxShows)
{
    // clang-format off
    const Typed rows[] = {
        {"space", false, ' '},    {"a", false, 'a'},       {"a", true, 'A'},        {"z", false, 'z'},
        {"z", true, 'Z'},         {"0", false, '0'},       {"0", true, '0'},        {"9", true, '9'},
        {"multiply", false, '*'}, {"add", true, '+'},      {"substract", false, '-'}, {"decimal", false, '.'},
        {"divide", false, '/'},   {"num0", false, '\0'},   {"num9", true, '\0'},    {"minus", false, '\0'},
        {"period", false, '\0'},  {"comma", false, '\0'},  {"oem1", false, '\0'},   {"return", false, '\0'},
        {"lshift", true, '\0'},   {"back", false, '\0'},   {"clear", false, '\0'},  {"oem7", false, '\0'},
    };
    // clang-format on
    for (const Typed& row : rows) {
        const int key = plat::keyIndex(row.key);
        // Without this stop a negative index would become a huge unsigned key, and a row expecting
        // '\0' could pass without testing its key.
        ASSERT_GE(key, 0) << row.key;
        EXPECT_EQ(keyToChar(static_cast<unsigned>(key), row.shift), row.expected) << row.key << " shift " << row.shift;
    }
}

TEST(KeyToChar, PrintableExactlyWhereACharacterComesOut)
{
    // Agreement is checked for both shift states, so shift may change the character but not
    // whether there is one. The fixed keys below pin real answers, which agreement alone would
    // not.
    for (unsigned key = 0; key < 300; ++key) {
        for (bool shift : {false, true}) EXPECT_EQ(isPrintableKey(key), keyToChar(key, shift) != '\0') << key;
    }
    EXPECT_FALSE(isPrintableKey(61));
    EXPECT_TRUE(isPrintableKey(75));
    EXPECT_FALSE(isPrintableKey(76));
    EXPECT_FALSE(isPrintableKey(0xffffffffu));
}

struct Split {
    const char* text;
    const char* delimiters;
    std::vector<std::string> expected;
};

TEST(Tokenize, SplitsAtAnyDelimiterWithoutEmptyTokens)
{
    const Split rows[] = {
        {"keyb0..a.down", ".", {"keyb0", "a", "down"}},
        {".x.", ".", {"x"}},
        {"", ".", {}},
        {"...", ".", {}},
        {"a b,c", " ,", {"a", "b", "c"}},
        {"a,.b", ".,", {"a", "b"}},
        {"abc", "", {"abc"}},
        {"keyb0.a.down&&keyb0.s.down&", "&", {"keyb0.a.down", "keyb0.s.down"}},
    };
    for (const Split& row : rows) {
        // A fresh vector for each row, because tokenize appends and would otherwise carry over the
        // tokens of the row before.
        std::vector<std::string> tokens;
        tokenize(row.text, row.delimiters, tokens);
        EXPECT_EQ(tokens, row.expected) << '"' << row.text << '"';
    }
}

TEST(Tokenize, AppendsToWhatIsThere)
{
    std::vector<std::string> tokens = {"kept"};
    tokenize("x.y", ".", tokens);
    EXPECT_EQ(tokens, (std::vector<std::string>{"kept", "x", "y"}));
}

}  // namespace
