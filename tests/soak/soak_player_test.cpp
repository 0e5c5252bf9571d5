// The seeded random player: the script it writes for a long run.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "SoakPlayer.h"

namespace {

// One script line taken apart, such as 240 and {"census"}.
struct Step {
    int frame;
    std::vector<std::string> words;
};

// Cuts each line at '#' and passes over what has no leading number, so blank lines and pure
// comments give no step. The tests read words.front() unasked and so count on a word after the
// number.
std::vector<Step> stepsOf(const std::string& text)
{
    std::vector<Step> steps;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Step step{};
        if (!(words >> step.frame)) continue;
        for (std::string w; words >> w;) step.words.push_back(w);
        steps.push_back(step);
    }
    return steps;
}

// Two places share the name dialog/OK, so a click on either satisfies a check by name. mm/quit
// must stay the last element, since a test below changes its rectangle through back().
std::vector<soak::Target> someTargets()
{
    // clang-format off
    std::vector<soak::Target> targets = {
        {"mm/play", 200, 196, 5}, {"pm/arcademode", 600, 271, 5}, {"dm/easy", 600, 225, 5},
        {"t/next", 400, 422, 6},  {"dialog/OK", 400, 347, 2},      {"dialog/OK", 400, 380, 2},
        {"em/quit", 400, 357, 1},
    };
    // clang-format on
    soak::Target quit{"mm/quit", 200, 364, 0};
    quit.avoid = true;
    // The rectangle is centred on the target's own point: 200 plus or minus 50 across, 364 plus or
    // minus 24 down.
    quit.left = 150;
    quit.top = 340;
    quit.right = 250;
    quit.bottom = 388;
    targets.push_back(quit);
    return targets;
}

soak::PlayerSettings settings(int frames, std::uint32_t seed)
{
    soak::PlayerSettings s;
    s.frames = frames;
    s.seed = seed;
    s.censusFrames = {2000};
    return s;
}

TEST(SoakPlayer, TheSameSeedWritesTheSameScriptAndAnotherSeedAnother)
{
    const auto targets = someTargets();
    const std::string a = soak::writeScript(settings(10000, 1), targets);
    // Whole texts are compared, so anything carried over from one call to the next would show
    // here.
    EXPECT_EQ(a, soak::writeScript(settings(10000, 1), targets));
    EXPECT_NE(a, soak::writeScript(settings(10000, 2), targets));
}

TEST(SoakPlayer, TheScriptLoadsAndEndsWithACensusAndTheCloseAtItsLastFrameOnly)
{
    const int frames = 10000;
    const std::string text = soak::writeScript(settings(frames, 3), someTargets());
    std::string error;
    ASSERT_TRUE(plat::test::loadScriptText(text, "soak.txt", error)) << error;
    plat::test::reset();

    const std::vector<Step> steps = stepsOf(text);
    // Guards size() - 2 below, which would wrap round to a huge index with fewer steps.
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps.front().frame, 0);
    EXPECT_EQ(steps.front().words, (std::vector<std::string>{"clock", "fake"}));
    const Step& census = steps[steps.size() - 2];
    const Step& close = steps.back();
    EXPECT_EQ(census.frame, frames - 1);
    EXPECT_EQ(census.words, std::vector<std::string>{"census"});
    EXPECT_EQ(close.frame, frames - 1);
    EXPECT_EQ(close.words, std::vector<std::string>{"close"});
    std::set<int> censusFrames;
    // Stops one short of the end, because the last step is the one close allowed.
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_NE(steps[i].words.front(), "close") << "frame " << steps[i].frame;
        EXPECT_LT(steps[i].frame, frames);
        if (steps[i].words.front() == "census") censusFrames.insert(steps[i].frame);
    }
    // The main menu before any game, every thousand frames, the frames asked for.
    for (int f : {240, 1000, 2000, 5000, 9000, frames - 1}) EXPECT_TRUE(censusFrames.count(f)) << f;
    // Nothing but the census before the baseline.
    for (const Step& s : steps) {
        // Frame 240 itself belongs to the quiet part: a press there fails, a press at 241 is not
        // looked at.
        if (s.frame <= 240) {
            EXPECT_TRUE(s.words.front() == "clock" || s.words.front() == "census") << s.frame;
        }
    }
}

// Replays the script as a small state machine. Press and release are read without a position of
// their own, so they are placed at the x and y of the last mouse step.
TEST(SoakPlayer, ItClicksEveryTargetDragsPressesKeysAndTogglesTheFocus)
{
    const auto targets = someTargets();
    const std::vector<Step> steps = stepsOf(soak::writeScript(settings(40000, 5), targets));
    std::map<std::string, int> kinds;
    std::set<std::string> clicked;
    int x = 0, y = 0, drags = 0, moves = 0;
    bool held = false;
    for (const Step& s : steps) {
        const std::string& c = s.words.front();
        if (c == "mouse") {
            x = std::stoi(s.words[1]);
            y = std::stoi(s.words[2]);
            if (held) ++moves;
        } else if (c == "press" || c == "release") {
            kinds[c + " " + s.words[1]]++;
            if (s.words[1] != "left") continue;
            held = c == "press";
            // held already has its new value here, so this is a release, and three mouse steps
            // since the press make it a drag. The next press sets the count back to 0.
            if (!held && moves >= 3) ++drags;
            if (held) moves = 0;
            // Allows 3 pixels either way: a press at 202,194 counts for mm/play at 200,196, one at
            // 204,196 does not.
            for (const auto& t : targets)
                if (held && std::abs(t.x - x) <= 3 && std::abs(t.y - y) <= 3) clicked.insert(t.name);
        } else if (c == "key") {
            kinds["key " + s.words[2]]++;
        } else {
            kinds[c]++;
        }
    }
    for (const auto& t : targets) {
        if (t.weight > 0) {
            EXPECT_TRUE(clicked.count(t.name)) << t.name;
        }
    }
    EXPECT_FALSE(clicked.count("mm/quit"));
    EXPECT_GT(drags, 50);
    // A kind that never came up reads as 0 from the map and fails the comparison.
    EXPECT_GT(kinds["press right"], 5);
    EXPECT_GT(kinds["key space"], 20);
    EXPECT_GT(kinds["key escape"], 10);
    EXPECT_GT(kinds["deactivate"], 2);
    EXPECT_EQ(kinds["deactivate"], kinds["activate"]);
    EXPECT_EQ(kinds["press left"], kinds["release left"]);
}

TEST(SoakPlayer, TheLeftButtonIsNeverLetGoOverAnAvoidedPlace)
{
    // A wide place to avoid, under many of the clicks and drags.
    auto targets = someTargets();
    // With 100 to 500 by 300 to 500, t/next, em/quit and both dialog/OK points lie inside, while
    // mm/play and the two targets at x 600 stay outside.
    targets.back().left = 100;
    targets.back().top = 300;
    targets.back().right = 500;
    targets.back().bottom = 500;
    const soak::Target& quit = targets.back();
    for (std::uint32_t seed = 1; seed <= 5; ++seed) {
        int x = 0, y = 0, releases = 0;
        for (const Step& s : stepsOf(soak::writeScript(settings(20000, seed), targets))) {
            if (s.words.front() == "mouse") {
                x = std::stoi(s.words[1]);
                y = std::stoi(s.words[2]);
            } else if (s.words.front() == "release" && s.words[1] == "left") {
                ++releases;
                // The edges count as inside, so a release at 500,300 fails.
                EXPECT_FALSE(quit.left <= x && x <= quit.right && quit.top <= y && y <= quit.bottom)
                    << "seed " << seed << " frame " << s.frame << " at " << x << "," << y;
            }
        }
        // With no releases in the script the check above would pass without having tested
        // anything.
        EXPECT_GT(releases, 300);
    }
}

}  // namespace
