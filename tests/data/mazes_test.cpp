// The ten maze maps as the game reads them, and the converter that makes
// them: every shipped map keeps the maze rules, and a map that breaks one is
// refused with a message naming the fault and nothing is written.
#include <tinyxml.h>

#include <sys/wait.h>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DataFiles.h"

namespace {

using datatest::buildPath;
using datatest::sourcePath;
using vorl::testkit::readFile;
using vorl::testkit::TempDir;
using vorl::testkit::writeFile;

// One maze cell as read from the file. Attributes that do not belong to its type stay empty or 0.
// A distance of -1 means not reached yet, and the search in checkMaze fills it in.
struct Tile {
    std::string type, difficulty, vignette, status;
    int goal = 0;
    int distance = -1;
};

// What checkMaze hands back for the comparison between maps. A lowestGoal of 0 means no game tile
// so far, and vignettes leaves out the treasure-map comic.
struct MazeFile {
    std::map<std::pair<int, int>, Tile> tiles;
    int lowestGoal = 0, highestGoal = 0;
    std::vector<std::string> vignettes;
};

// First words of the non-comment lines of a table.
std::vector<std::string> firstWords(const std::string& path)
{
    std::istringstream in(readFile(path));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        // A # cuts the line wherever it stands; without one find returns npos and the whole line
        // is kept. "story01 sea # note" gives story01, and a blank or comment-only line gives
        // nothing.
        line = line.substr(0, line.find('#'));
        std::istringstream w(line);
        std::string name;
        if (w >> name) names.push_back(name);
    }
    return names;
}

// A small letter first, then small letters, digits or underscores: "story_2" passes, while
// "Story02", "2story", "story-2" and the empty string fail. The ranges are written out so that the
// locale plays no part.
bool isIdentifier(const std::string& s)
{
    auto lowerOrDigit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    return !s.empty() && s[0] >= 'a' && s[0] <= 'z' && std::all_of(s.begin(), s.end(), lowerOrDigit);
}

// The line the game's tile writer produces for this tile.
std::string canonicalLine(int x, int y, const Tile& t)
{
    // The order of the attributes is part of the format, since the file is compared as text: x, y,
    // type, then difficulty and goal or the vignette, and status last.
    std::string line = "<tile x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" type=\"" + t.type + "\"";
    if (t.type == "game") line += " difficulty=\"" + t.difficulty + "\" goal=\"" + std::to_string(t.goal) + "\"";
    if (t.type == "comic") line += " vignette=\"" + t.vignette + "\"";
    return line + " status=\"" + t.status + "\" />";
}

// Checks one map on its own and fills maze for the caller. The result is an out parameter because
// a function using ASSERT must return void; after a fatal failure maze holds only what was read so
// far.
void checkMaze(int number, const std::vector<std::string>& comics, MazeFile& maze)
{
    const std::string path = buildPath("data/mazes/maze" + std::to_string(number) + ".maze.xml");
    SCOPED_TRACE(path);
    TiXmlDocument doc(path);
    ASSERT_TRUE(doc.LoadFile()) << "does not parse";
    const TiXmlElement* root = doc.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->Value(), "maze");

    // Collects the lines in the order of the file, while maze.tiles sorts the same tiles by cell.
    // Both are compared with the text further down.
    std::vector<std::string> expectedLines{"<maze>"};
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        ASSERT_STREQ(e->Value(), "tile");
        int x = -1, y = -1;
        // The result is checked, not just the value, so that a missing coordinate is reported as
        // such and not as a tile outside the grid.
        ASSERT_EQ(e->QueryIntAttribute("x", &x), TIXML_SUCCESS);
        ASSERT_EQ(e->QueryIntAttribute("y", &y), TIXML_SUCCESS);
        // The grid has 15 columns, 0 to 14, and 11 rows, 0 to 10.
        ASSERT_TRUE(x >= 0 && x <= 14 && y >= 0 && y <= 10) << "tile (" << x << ", " << y << ") lies outside the grid";
        Tile t;
        t.type = e->Attribute("type") ? e->Attribute("type") : "";
        t.status = e->Attribute("status") ? e->Attribute("status") : "";
        if (t.type == "game") {
            t.difficulty = e->Attribute("difficulty") ? e->Attribute("difficulty") : "";
            EXPECT_EQ(e->QueryIntAttribute("goal", &t.goal), TIXML_SUCCESS);
            EXPECT_TRUE(t.difficulty == "Easy" || t.difficulty == "Normal" || t.difficulty == "Hard" ||
                        t.difficulty == "Extreme")
                << "difficulty \"" << t.difficulty << "\"";
            EXPECT_GT(t.goal, 0);
            EXPECT_EQ(t.goal % 5, 0) << "goals go in steps of 5";
        } else if (t.type == "comic") {
            t.vignette = e->Attribute("vignette") ? e->Attribute("vignette") : "";
            EXPECT_TRUE(isIdentifier(t.vignette)) << "vignette \"" << t.vignette << "\"";
            EXPECT_NE(std::find(comics.begin(), comics.end(), t.vignette), comics.end())
                << "vignette \"" << t.vignette << "\" is not in tools/maze/comics.txt";
            // The treasure-map comic is named exactly "map" and is no story, so it is left out of
            // the two per map and of the check for repeats across maps.
            if (t.vignette != "map") {
                std::string lower = t.vignette;
                // Lowered first because the identifier check above does not stop the function, so
                // a name with capitals can still get here. The lambda takes unsigned char because
                // tolower is undefined for negative values.
                std::transform(lower.begin(), lower.end(), lower.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                EXPECT_EQ(lower.find("map"), std::string::npos) << "only the treasure-map comic may contain \"map\"";
                maze.vignettes.push_back(t.vignette);
            }
        } else {
            EXPECT_EQ(t.type, "treasure");
        }
        EXPECT_EQ(t.status, "hidden") << "an unlocked tile would switch off the new-maze start";
        // The line is rebuilt from the parsed values, so an extra attribute, other spacing or
        // other quoting in the file shows up as a difference in the text.
        expectedLines.push_back(canonicalLine(x, y, t));
        EXPECT_TRUE(maze.tiles.emplace(std::make_pair(x, y), t).second) << "two tiles at (" << x << ", " << y << ")";
    }
    expectedLines.push_back("</maze>");

    // The file is exactly what the game's own save would write, column by column.
    std::string expected;
    // Two texts are compared so that a failure tells its cause: this one keeps the file's order
    // and differs when a line is written differently, the sorted one also differs when the tiles
    // are out of order.
    for (const auto& l : expectedLines) expected += l + "\n";
    std::vector<std::pair<int, int>> order;
    for (const auto& [cell, t] : maze.tiles) order.push_back(cell);  // std::map: x, then y
    std::string canonical = "<maze>\n";
    for (const auto& cell : order) canonical += canonicalLine(cell.first, cell.second, maze.tiles[cell]) + "\n";
    canonical += "</maze>\n";
    const std::string text = readFile(path);
    EXPECT_EQ(text, expected) << "lines differ from the canonical tile lines";
    EXPECT_EQ(text, canonical) << "tiles are not in column order";

    auto start = maze.tiles.find({7, 0});
    // Fatal, because the search below writes through this iterator.
    ASSERT_NE(start, maze.tiles.end()) << "no start tile at (7, 0)";
    EXPECT_EQ(start->second.type, "game") << "the start tile is a game tile";

    // Reachability and distances through the four neighbours, never through
    // the treasure.
    std::queue<std::pair<int, int>> open;
    // Breadth-first search: tiles leave the queue in order of distance, so the first distance a
    // tile gets is its shortest. The start needs its 0 before the loop, or a neighbour would reach
    // it again.
    start->second.distance = 0;
    open.push({7, 0});
    while (!open.empty()) {
        auto [x, y] = open.front();
        open.pop();
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        // The treasure has its own distance by now but passes none on, so a tile that can be
        // reached only through it stays at -1 and fails below.
        if (maze.tiles[{x, y}].type == "treasure") continue;  // opening it ends the maze
        for (int k = 0; k < 4; ++k) {
            // find does not add cells. [] would turn each empty neighbour into a tile, and
            // positions outside the grid, such as x = -1, are simply not found.
            auto n = maze.tiles.find({x + dx[k], y + dy[k]});
            if (n == maze.tiles.end() || n->second.distance >= 0) continue;
            n->second.distance = maze.tiles[{x, y}].distance + 1;
            open.push(n->first);
        }
    }
    int treasures = 0;
    // Sorted by distance, so the loop further down meets the goals from the start outwards. A set
    // keeps equal goals at one distance as a single entry.
    std::map<int, std::set<int>> goalsAt;
    for (const auto& [cell, t] : maze.tiles) {
        EXPECT_GE(t.distance, 0) << "tile (" << cell.first << ", " << cell.second << ") cannot be reached";
        if (t.type == "treasure") {
            ++treasures;
            EXPECT_GE(cell.second, 8) << "the treasure lies far from the start";
        }
        if (t.type == "game") {
            goalsAt[t.distance].insert(t.goal);
            // 0 stands for no goal yet; a plain min would keep the 0 for ever.
            maze.lowestGoal = maze.lowestGoal ? std::min(maze.lowestGoal, t.goal) : t.goal;
            maze.highestGoal = std::max(maze.highestGoal, t.goal);
        }
    }
    EXPECT_EQ(treasures, 1);
    int previous = 0;
    for (const auto& [distance, goals] : goalsAt) {
        EXPECT_EQ(goals.size(), 1u) << "tiles at distance " << distance << " have different goals";
        // Example: goals of 150, 190 and 225 at distances 0, 1 and 2 pass, while a second 190 at
        // distance 2 would fail. previous starts at 0, below any positive goal.
        EXPECT_GT(*goals.begin(), previous)
            << "goals must grow with the distance from the start (distance " << distance << ")";
        // The largest goal is carried on, so if one distance has several goals the next must
        // exceed all of them.
        previous = *goals.rbegin();
    }
    EXPECT_EQ(maze.vignettes.size(), 2u) << "two story vignettes per map";
}

TEST(MazeMaps, AllTenMapsKeepTheMazeRules)
{
    const std::vector<std::string> comics = firstWords(sourcePath("tools/maze/comics.txt"));
    ASSERT_EQ(comics.size(), 21u) << "20 story vignettes and the treasure map";
    EXPECT_NE(std::find(comics.begin(), comics.end(), "map"), comics.end());
    // Ten entries from the start, so that map n is always at index n - 1, even when the check of
    // an earlier map broke off.
    std::vector<MazeFile> mazes(10);
    std::set<std::string> used;
    for (int n = 1; n <= 10; ++n) {
        checkMaze(n, comics, mazes[static_cast<size_t>(n - 1)]);
        for (const auto& v : mazes[static_cast<size_t>(n - 1)].vignettes)
            EXPECT_TRUE(used.insert(v).second) << "vignette " << v << " appears in two maps";
        if (n > 1) {
            // Comparing neighbours is enough: if each map exceeds the one before, the goals rise
            // over the whole row. A map whose check broke off may leave its goals at 0, so a
            // failure here can follow from an earlier one.
            const MazeFile& before = mazes[static_cast<size_t>(n - 2)];
            const MazeFile& now = mazes[static_cast<size_t>(n - 1)];
            EXPECT_GT(now.lowestGoal, before.lowestGoal) << "map " << n << " starts no higher than map " << n - 1;
            EXPECT_GT(now.highestGoal, before.highestGoal) << "map " << n << " ends no higher than map " << n - 1;
        }
    }
    // Ten maps with two stories each, none repeated, use up the 20 names.
    EXPECT_EQ(used.size(), 20u) << "every story vignette is used once";
}

// The pictures of the comics are drawn from their own table; a vignette of
// a map without a picture would end the game when its tile opens.
TEST(MazeMaps, EveryStoryVignetteHasAPictureInTheComicTable)
{
    const std::string table = sourcePath("tools/gfx/comics.txt");
    // Without the picture table there is nothing to compare, so the test is reported as skipped
    // and not as passed.
    if (!std::filesystem::exists(table)) GTEST_SKIP() << "no picture table at " << table;
    const std::vector<std::string> drawn = firstWords(table);
    for (const std::string& name : firstWords(sourcePath("tools/maze/comics.txt"))) {
        if (name == "map") continue;  // the comic animation's "idle"
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), name), drawn.end()) << "vignette " << name << " has no picture";
    }
}

// --- the converter on broken input

struct ToolRun {
    int status = -1;
    std::string errors;
};

// Runs the converter through the shell with the list of comics, the output folder and then the
// maps, which are names inside dir. The single quotes keep paths with spaces in one piece.
ToolRun convert(const TempDir& dir, const std::vector<std::string>& maps, const std::string& outDir)
{
    std::string command =
        "'" + buildPath("tools/gen_mazes") + "' '" + sourcePath("tools/maze/comics.txt") + "' '" + outDir + "'";
    for (const auto& m : maps) command += " '" + dir.file(m) + "'";
    // The error text goes to dir and not to outDir, because the tests check outDir for exactly the
    // files the converter wrote.
    command += " 2> '" + dir.file("errors.txt") + "'";
    ToolRun run;
    const int raw = std::system(command.c_str());
    // system returns a wait status, not the exit code; the macros take the code out of it. A tool
    // the shell cannot find gives 127, which no test takes for a refusal.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.errors = readFile(dir.file("errors.txt"));
    return run;
}

// A small map that keeps every rule; the broken cases each change one thing.
struct Grid {
    std::string number = "1";
    std::string goals = "150 600";
    std::string comics = "story01 story02";
    std::vector<std::string> rows = {
        ".......e.......",  //
        ".......e..c....",  //
        ".....eeeeee....",  //
        ".....c....e....",  //
        "..........e....",  //
        "..........n....",  //
        "..........e....",  //
        "..........e....",  //
        "..........n....",  //
        "..........e....",  //
        "..........T....",
    };
    std::string text() const
    {
        std::string t = "# test map\nmaze " + number + "\ngoals " + goals + "\ncomics " + comics + "\ngrid\n";
        for (const auto& r : rows) t += r + "\n";
        return t;
    }
    // Changes one cell, column first and then row, and returns the grid so that calls can be
    // chained. The indexes are not checked: x must lie in 0 to 14 and y in 0 to 10.
    Grid& set(int x, int y, char c)
    {
        rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
        return *this;
    }
};

TEST(MazeConverter, AValidMapGivesExactlyItsMazeFile)
{
    TempDir dir;
    TempDir out;
    Grid g;
    // A number other than the default, and a file name without a digit, show that the output is
    // named after the map's number.
    g.number = "4";
    writeFile(dir.file("four.txt"), g.text());
    ToolRun run = convert(dir, {"four.txt"}, out.path());
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(datatest::folderEntries(out.path()), std::vector<std::string>{"maze4.maze.xml"})
        << "only the map itself, never a save file";
    const std::string xml = readFile(out.file("maze4.maze.xml"));
    EXPECT_NE(xml.find("<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"150\" status=\"hidden\" />\n"),
              std::string::npos)
        << xml;
    // The way runs from (7, 0) down to row 2, right to column 10 and down to row 9, that is 2 + 3
    // + 7 = 12 steps, more than to any other game tile.
    EXPECT_NE(xml.find("<tile x=\"10\" y=\"9\" type=\"game\" difficulty=\"Easy\" goal=\"600\" status=\"hidden\" />\n"),
              std::string::npos)
        << "the farthest game tile carries the last goal\n"
        << xml;
    // Row by row from the top, the comic at (10, 1) comes first and takes story01, which leaves
    // story02 for (5, 3).
    EXPECT_NE(xml.find("<tile x=\"5\" y=\"3\" type=\"comic\" vignette=\"story02\" status=\"hidden\" />\n"),
              std::string::npos)
        << "vignettes are given in reading order\n"
        << xml;
}

// message is only a part of the expected error text, so the converter may put the file name or
// other words around it.
struct BrokenCase {
    const char* what;
    Grid map;
    const char* message;
};

// Applies one change to a fresh valid grid, so the cases do not build on each other. A plain
// function pointer is enough because the lambdas capture nothing.
Grid broken(void (*change)(Grid&))
{
    Grid g;
    change(g);
    return g;
}

// Each change should break just the rule it is meant for. "no start tile" opens a way down column
// 6 so that the rest stays reachable. "goals too close" leaves three multiples of 5 from 150 to
// 160 for game tiles at 13 distances, 0 to 12.
TEST(MazeConverter, RefusesEveryBrokenMapWithItsReason)
{
    // clang-format off
    const BrokenCase cases[] = {
        {"no start tile", broken([](Grid& g) { g.set(7, 0, '.').set(7, 1, '.').set(6, 2, 'e').set(6, 1, 'e').set(6, 0, 'e'); }),
         "the start tile (7, 0) must be a game tile"},
        {"a comic on the start", broken([](Grid& g) { g.set(7, 0, 'c').set(10, 1, 'e'); }),
         "the start tile (7, 0) must be a game tile"},
        {"an unreachable tile", broken([](Grid& g) { g.set(0, 10, 'e'); }), "tile (0, 10) cannot be reached from the start tile (7, 0)"},
        {"a tile behind the treasure", broken([](Grid& g) { g.set(11, 10, 'e'); }),
         "tile (11, 10) cannot be reached from the start tile (7, 0) but through the treasure"},
        {"no treasure", broken([](Grid& g) { g.set(10, 10, 'e'); }), "exactly one treasure, this one has 0"},
        {"two treasures", broken([](Grid& g) { g.set(11, 9, 'T'); }), "exactly one treasure, this one has 2"},
        {"treasure near the start", broken([](Grid& g) { g.set(10, 10, '.').set(11, 4, 'T'); }), "must lie on rows 8 to 10"},
        {"too few comic names", broken([](Grid& g) { g.comics = "story01"; }), "2 comic cells but 1 names"},
        {"a vignette that is no identifier", broken([](Grid& g) { g.comics = "story01 story-2"; }), "\"story-2\" is not a plain identifier"},
        {"a vignette in capitals", broken([](Grid& g) { g.comics = "story01 Story02"; }), "\"Story02\" is not a plain identifier"},
        {"a story vignette holding map", broken([](Grid& g) { g.comics = "story01 treasuremap"; }), "\"treasuremap\" contains \"map\""},
        {"an unknown vignette", broken([](Grid& g) { g.comics = "story01 story99"; }), "\"story99\" is not listed in the comics file"},
        {"a vignette used twice", broken([](Grid& g) { g.comics = "story01 story01"; }), "\"story01\" is used twice"},
        {"two treasure maps", broken([](Grid& g) { g.set(4, 2, 'm').set(3, 2, 'm'); }), "at most one treasure-map comic"},
        {"goals that do not grow", broken([](Grid& g) { g.goals = "300 300"; }), "the last goal must exceed the first"},
        {"goals too close for the distances", broken([](Grid& g) { g.goals = "150 160"; }), "goals must grow with the distance"},
        {"goals off the steps of 5", broken([](Grid& g) { g.goals = "151 600"; }), "goals must be positive multiples of 5"},
        {"a short row", broken([](Grid& g) { g.rows[4] = ".........e...."; }), "a grid row must be 15 cells wide, not 14"},
        {"an unknown cell", broken([](Grid& g) { g.set(3, 3, 'q'); }), "unknown cell \"q\" at (3, 3)"},
        {"a missing row", broken([](Grid& g) { g.rows.pop_back(); }), "the grid has 10 rows, not 11"},
        {"a map number past 10", broken([](Grid& g) { g.number = "11"; }), "one map number from 1 to 10"},
        {"a save file name", broken([](Grid& g) { g.number = "save"; }), "one map number from 1 to 10"},
        {"no goals", broken([](Grid& g) { g.goals = ""; }), "\"goals\" takes the first and the last goal"},
    };
    // clang-format on
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each case, so that the check for an empty output folder cannot be upset
        // by an earlier run.
        TempDir dir;
        TempDir out;
        writeFile(dir.file("broken.txt"), c.map.text());
        ToolRun run = convert(dir, {"broken.txt"}, out.path());
        // Exactly 1, not just any failure: a crash or a tool that did not start must not count as
        // a refusal.
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n"
                                                                 << run.errors;
        EXPECT_NE(run.errors.find("broken.txt"), std::string::npos) << "the message names the file:\n" << run.errors;
        EXPECT_TRUE(datatest::folderEntries(out.path()).empty()) << "a refused map writes nothing";
    }
}

// The first map is the default grid with goals 150 to 600. Each second map keeps the rules by
// itself and clashes with the first in one point, so the message must come from the comparison of
// the two.
TEST(MazeConverter, RefusesMapsThatBreakTheRulesBetweenMaps)
{
    struct SetCase {
        const char* what;
        Grid second;
        const char* message;
    };
    // Keeps number 1 but takes other stories, so that the number is the clash and not a repeated
    // vignette.
    Grid sameNumber;
    sameNumber.comics = "story03 story04";
    // Starts below the first map, 100 against 150, but ends above it, 900 against 600, so only the
    // lower limit is at fault.
    Grid lowerGoals;
    lowerGoals.number = "2";
    lowerGoals.comics = "story03 story04";
    lowerGoals.goals = "100 900";
    // The opposite case: 200 is above 150, but 550 is below 600.
    Grid lowerEnd;
    lowerEnd.number = "2";
    lowerEnd.comics = "story03 story04";
    lowerEnd.goals = "200 550";
    // Both goals are higher than those of the first map, so story01 is the only thing left to
    // object to.
    Grid sharedVignette;
    sharedVignette.number = "2";
    sharedVignette.comics = "story03 story01";
    sharedVignette.goals = "200 750";
    // clang-format off
    const SetCase cases[] = {
        {"two maps with one number", sameNumber, "map number 1 is also used by"},
        {"a later map starting lower", lowerGoals, "goals must grow with the map number: map 2 runs 100..900, map 1 runs 150..600"},
        {"a later map ending lower", lowerEnd, "goals must grow with the map number: map 2 runs 200..550"},
        {"a story told twice", sharedVignette, "vignette \"story01\" is already used by"},
    };
    // clang-format on
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        TempDir out;
        writeFile(dir.file("first.txt"), Grid().text());
        writeFile(dir.file("second.txt"), c.second.text());
        ToolRun run = convert(dir, {"first.txt", "second.txt"}, out.path());
        EXPECT_EQ(run.status, 1) << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << "expected \"" << c.message << "\" in:\n"
                                                                 << run.errors;
        // The first map is valid by itself and still must not be written, so the converter has to
        // check the whole set before it writes its first file.
        EXPECT_TRUE(datatest::folderEntries(out.path()).empty()) << "a refused set writes nothing";
    }
}

}  // namespace
