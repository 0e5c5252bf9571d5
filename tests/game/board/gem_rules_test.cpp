// The gems' matching and chaining rules, the run search along a ring and the
// column test, on gems that are never drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"

namespace {

// Gems by a one-letter code: b g y p r the five colours, R Rainbow, B Bomb,
// S Slowdown, X RandomSpin, '.' an empty hole.
class Ring {
public:
    explicit Ring(const std::string& codes)
    {
        for (char c : codes) {
            if (c == '.') {
                holes.push_back(nullptr);
                continue;
            }
            gems_.emplace_back(make(c));
            holes.push_back(gems_.back().get());
        }
    }
    static Gem* make(char c)
    {
        const std::string colours = "bgypr";
        const vorl::Vector2 at;
        switch (c) {
        case 'R': return Gem::make(Gem::RAINBOW, 0, at);
        case 'B': return Gem::make(Gem::BOMB, 0, at);
        case 'S': return Gem::make(Gem::SLOWDOWN, 0, at);
        case 'X': return Gem::make(Gem::RANDOM_SPIN, 0, at);
        default: return Gem::make(Gem::NORMAL, static_cast<int>(colours.find(c)) + 1, at);
        }
    }
    std::vector<Gem*> holes;

private:
    std::vector<std::unique_ptr<Gem>> gems_;
};

TEST(GemRules, TheMatchingTableIsSymmetric)
{
    // Rows and columns: blue, red, Rainbow, Bomb, Slowdown, RandomSpin.
    const std::string kinds = "brRBSX";
    // clang-format off
    const char* const table[] = {
        "+-++--",
        "-+++--",
        "++++--",
        "++++++",
        "---+--",
        "---+--",
    };
    // clang-format on
    Ring gems(kinds);
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        for (std::size_t b = 0; b < kinds.size(); ++b) {
            EXPECT_EQ(gems.holes[a]->matches(gems.holes[b]), table[a][b] == '+') << kinds[a] << " with " << kinds[b];
        }
        EXPECT_FALSE(gems.holes[a]->matches(nullptr)) << kinds[a] << " with no gem";
    }
}

TEST(GemRules, WhoStandsForTheRunOnceTheNextGemJoins)
{
    struct Case {
        char first, next, result;  // result: 'f' the first gem, 'n' the next
    };
    const Case cases[] = {
        {'b', 'b', 'f'}, {'b', 'R', 'f'}, {'b', 'B', 'n'}, {'R', 'b', 'n'}, {'R', 'R', 'n'},
        {'R', 'B', 'n'}, {'B', 'b', 'f'}, {'B', 'S', 'f'}, {'S', 'B', 'n'}, {'X', 'B', 'n'},
    };
    for (const Case& c : cases) {
        Ring pair(std::string() + c.first + c.next);
        Gem* want = c.result == 'f' ? pair.holes[0] : pair.holes[1];
        EXPECT_EQ(pair.holes[0]->combine(pair.holes[1]), want) << c.first << " then " << c.next;
    }
}

TEST(GemRules, NamesSoundsAndColours)
{
    Ring gems("pBRgSX");
    EXPECT_EQ(gems.holes[0]->explosionAnimName(), "explosion04");
    EXPECT_EQ(gems.holes[0]->breakAnimName(), "break04");
    EXPECT_EQ(gems.holes[1]->explosionAnimName(), "explosion20");
    EXPECT_EQ(gems.holes[2]->breakAnimName(), "break10");
    EXPECT_EQ(gems.holes[0]->getExplodeSound(), "gemexplode.ogg");
    for (int i = 1; i < 6; ++i) {
        if (i == 3) continue;
        EXPECT_EQ(gems.holes[i]->getExplodeSound(), "specialgemexplode.ogg") << i;
    }
    EXPECT_EQ(gems.holes[0]->getImageName(), "gem_pink.tga");
    EXPECT_EQ(gems.holes[1]->getImageName(), "gem_hexp.tga");
    EXPECT_EQ(gems.holes[4]->getImageName(), "gem_slowdown.tga");
    EXPECT_EQ(gems.holes[5]->getImageName(), "gem_randspin.tga");
    EXPECT_EQ(Gem::pictureOf(Gem::GREEN), "gem_green.tga");
    EXPECT_EQ(Gem::pictureOf(0), "");
    EXPECT_EQ(gems.holes[0]->getZ(), 80);
}

// The run that starts at hole j of a ring, as "hole hole ... @start", or "-".
std::string runAt(const std::string& ring, unsigned j)
{
    Ring r(ring);
    RingRun run;
    if (!findRun(r.holes, j, run)) return "-";
    std::string out;
    for (unsigned h : run.holes) out += std::to_string(h) + " ";
    return out + "@" + std::to_string(run.start);
}

TEST(RunSearch, ByTheStartingHole)
{
    struct Case {
        const char* ring;
        unsigned j;
        const char* run;
    };
    // clang-format off
    const Case cases[] = {
        // Three alike in a row, the explosion from the middle one.
        {"...bbb..............", 3, "3 4 5 @1"},
        {"...bbb..............", 4, "-"},
        {"...bbbb.............", 3, "3 4 5 6 @2"},
        // Rainbows stand in for any colour; the run takes the colour of what follows them.
        {"bRb.................", 0, "0 1 2 @1"},
        {"RRg.................", 0, "0 1 2 @1"},
        {"bRr.................", 0, "-"},
        {"RRRRb...............", 0, "0 1 2 3 4 @2"},
        {"Rrb.................", 0, "-"},
        // Two alike do not make a run.
        {"bb..................", 0, "-"},
        // A Bomb takes the unbroken block on both sides of it; the list runs
        // forwards from where the run was found, then backwards.
        {"..bgbgbBgbg.........", 6, "6 7 8 9 10 5 4 3 2 @0"},
        {"..bgbgbBgbg.........", 2, "-"},
        {"..........B.........", 10, "10 @0"},
        {".........gB.........", 9, "9 10 @1"},
        {".........Bg.........", 9, "9 10 @1"},
        {"SB..................", 0, "0 1 @1"},
        // A Slowdown or RandomSpin gem matches only a Bomb.
        {"SSS.................", 0, "-"},
        {"XRX.................", 0, "-"},
        // Around hole 0: a run grows backwards over 19 and 18, and the
        // explosion starts where the two parts meet.
        {"bbb...............Rb", 0, "0 1 2 19 18 @0"},
        {"bb................bb", 0, "-"},
        {"bb................bb", 18, "18 19 0 1 @2"},
        {"b.................bb", 18, "18 19 0 @1"},
        {"b.................bb", 0, "-"},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(runAt(c.ring, c.j), c.run) << c.ring << " at " << c.j;
}

TEST(RunSearch, AFullRingOfOneColourIsOneRunOfEveryGem)
{
    Ring ring(std::string(40, 'y'));
    RingRun run;
    ASSERT_TRUE(findRun(ring.holes, 0, run));
    EXPECT_EQ(run.holes.size(), 40u);
    EXPECT_EQ(run.start, 20u);
}

TEST(ColumnTest, ByTheGemsAcrossTheRings)
{
    struct Case {
        const char* column;  // outer, middle, inner
        bool crunched;
    };
    // clang-format off
    const Case cases[] = {
        {"bbb", true},  {"Rbb", true},  {"bRr", false}, {"bRb", true},  {"Bbr", true},  {"bBr", true},
        {"brB", false}, {"bbB", true},  {"RRp", true},  {"bb.", false}, {".bb", false}, {"b.b", false},
        {"SBb", true}, {"BSb", true},  {"ggr", false},
    };
    // clang-format on
    for (const Case& c : cases) {
        Ring column(c.column);
        EXPECT_EQ(columnMatches(column.holes[0], column.holes[1], column.holes[2]), c.crunched) << c.column;
    }
}

}  // namespace
