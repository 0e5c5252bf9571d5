// Maze maps and the save file: which tiles a load makes selectable, the
// maps used in turn, the save file's lines, and files that are not as they
// should be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "engine/core/Singleton.h"
#include "game/core/Screens.h"
#include "game/maze/ComicTile.h"
#include "game/maze/GameTile.h"
#include "game/maze/Maze.h"
#include "support/MazeFixture.h"

namespace {

using namespace vorl::testkit;
namespace fs = std::filesystem;

// Columns 5 to 8 of rows 0 to 2, in no particular order:
//   T C S G
//   . . g .
//   . . m x
const std::string kSmallMap =
    "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
    "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"60\" status=\"hidden\" />\n"
    "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
    "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Hard\" goal=\"90\" status=\"hidden\" />\n"
    "<tile x=\"8\" y=\"2\" type=\"game\" difficulty=\"Extreme\" goal=\"120\" status=\"hidden\" />\n"
    "<tile x=\"7\" y=\"2\" type=\"comic\" vignette=\"map\" status=\"hidden\" />\n";

// One tile element per letter of a picture whose top-left letter is cell
// (6, 0): 'g' a game tile, 'c' a comic tile, 'm' the map, 't' the treasure,
// in capitals unlocked; '.' no tile.
std::string tilesOf(const std::vector<std::string>& rows)
{
    // Letter i of row y becomes cell (6 + i, y), so the second letter of the first row is the
    // start tile (7, 0). For example {"gGg"} gives (6, 0) hidden, (7, 0) unlocked and (8, 0)
    // hidden.
    std::string out;
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t i = 0; i < rows[y].size(); ++i) {
            const char c = rows[y][i];
            if (c == '.') continue;
            const std::string at = "<tile x=\"" + std::to_string(6 + i) + "\" y=\"" + std::to_string(y) + "\" ";
            // The case of the letter carries the status and its lower-case form the type, so "M"
            // is the unlocked map and "m" the hidden one. The cast keeps a negative char from
            // reaching isupper and tolower, where it would be undefined.
            const std::string status = std::isupper(static_cast<unsigned char>(c)) ? "unlocked" : "hidden";
            // Any letter other than g, c and m falls through to the default and becomes a
            // treasure, not just t.
            switch (std::tolower(static_cast<unsigned char>(c))) {
            case 'g':
                out += at + "type=\"game\" difficulty=\"Easy\" goal=\"100\" status=\"" + status + "\" />\n";
                break;
            case 'c': out += at + "type=\"comic\" vignette=\"story02\" status=\"" + status + "\" />\n"; break;
            case 'm': out += at + "type=\"comic\" vignette=\"map\" status=\"" + status + "\" />\n"; break;
            default: out += at + "type=\"treasure\" status=\"" + status + "\" />\n"; break;
            }
        }
    }
    return out;
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    // Compares whole entries, so an expected line must carry its level prefix such as "1:" and its
    // final full stop.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Loads no maze of its own, because what these tests vary is the set of files present before the
// first load.
class MazeFiles : public MazeTest {};

TEST_F(MazeFiles, ANewMazeOffersItsStartTileUnderTheArrow)
{
    writeMap(1, kSmallMap);
    // Remembers the length of the log, so that the comparison at the end sees just the entries of
    // this one load.
    const std::size_t before = logEntries().size();
    // The argument is the chosen difficulty, not the number of a map. The map comes from the
    // config's mazeNumber, which a new maze moves on by one before reading the file.
    ASSERT_TRUE(startNewMaze(1));
    // With no tile unlocked there are no neighbours to open, so the start tile is the one '?' and
    // the other tiles stay '#'.
    EXPECT_EQ(cells(5, 8, 0, 2), "##?#\n..#.\n..##\n");
    EXPECT_EQ(selectableCells(), (std::vector<std::string>{"(7,0)"}));
    EXPECT_TRUE(findWidget("Maze", "m/arrow")->isVisible());
    EXPECT_TRUE(maze()->isVisible());
    EXPECT_TRUE(maze()->isInputEnabled());
    EXPECT_EQ(game()->getConfig().mazeNumber, 1);
    // An entry starts with its level: 3 for progress here, 1 for the warnings and 0 for the
    // refused loads in the tests further down.
    std::vector<std::string> expected = {
        "3:Loading maze", "3:Loading XML doc " + dir.path() + "/data\\mazes\\maze1.maze.xml", "3:Creating tiles"};
    std::istringstream lines(kSmallMap);
    // Each tile element is logged as it stands in the map, in the order of the file and not of the
    // grid. The whole list is compared, so one additional warning would fail the test too.
    for (std::string line; std::getline(lines, line);) expected.push_back("3:" + line);
    expected.insert(expected.end(), {"3:New maze", "3:Loading maze .. OK"});
    EXPECT_EQ(logSince(before), expected);
}

TEST_F(MazeFiles, TheMapsAreUsedInTurn)
{
    // The goal identifies the map: map 3 has a goal of 300, so the tile at (7, 0) tells which file
    // was read.
    for (int n = 1; n <= 10; ++n)
        writeMap(n, "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"" + std::to_string(n * 100) +
                        "\" status=\"hidden\" />\n");
    // Pairs of the number stored before a load and the one expected after it. 9 leads to 10, while
    // 10 and anything above it lead to 1. 255 is the largest value the field holds, and adding one
    // in eight bits would give 0, for which there is no map.
    const std::vector<std::pair<int, int>> cases = {{0, 1}, {1, 2}, {9, 10}, {10, 1}, {200, 1}, {255, 1}};
    for (const auto& [last, next] : cases) {
        game()->getConfig().mazeNumber = static_cast<std::uint8_t>(last);
        ASSERT_TRUE(maze()->load(false)) << last;
        EXPECT_EQ(game()->getConfig().mazeNumber, next) << last;
        EXPECT_EQ(dynamic_cast<GameTile*>(tile(7, 0))->getGoal(), next * 100) << last;
    }
    // Eleven new mazes in a row: 1 to 10, then 1 again.
    game()->getConfig().mazeNumber = 0;
    std::vector<int> goals;
    // The number is not set between these loads, so each one depends on the number the load before
    // it left in the config.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(maze()->load(false));
        goals.push_back(dynamic_cast<GameTile*>(tile(7, 0))->getGoal() / 100);
    }
    EXPECT_EQ(goals, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
}

TEST_F(MazeFiles, ANewMazeRaisesItsGameTilesByTheChosenDifficultyUpToExtreme)
{
    writeMap(1, kSmallMap);
    // The result is the tile's own difficulty plus the chosen one minus 1, capped at 4. With 3
    // chosen, Easy goes from 1 to 3, Normal from 2 to 4, and Hard would reach 5 but stays at 4.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {1, {1, 2, 3, 4}}, {2, {2, 3, 4, 4}}, {3, {3, 4, 4, 4}}, {4, {4, 4, 4, 4}}};
    for (const auto& [chosen, difficulties] : cases) {
        // Back to 0, so that every round loads map 1, the one map this test writes.
        game()->getConfig().mazeNumber = 0;
        ASSERT_TRUE(startNewMaze(chosen));
        std::vector<int> got;
        // The cells are visited in the order Easy, Normal, Hard, Extreme of the small map, which
        // is the order of the expected numbers.
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{7, 0}, {8, 0}, {7, 1}, {8, 2}})
            got.push_back(dynamic_cast<GameTile*>(tile(x, y))->getDifficulty());
        EXPECT_EQ(got, difficulties) << "chosen " << chosen;
    }
}

TEST_F(MazeFiles, UnlockedTilesMakeTheirFaceDownNeighboursSelectableOnce)
{
    struct Case {
        std::vector<std::string> map;  // from cell (6, 0)
        std::string cells;             // columns 6..8, rows 0..2
        // Compared in order: an unlocked tile lists its left neighbour, then the right, upper and
        // lower ones. For "gGG" over "ggg", (7, 0) adds (6, 0) and (7, 1), and (8, 0) then adds
        // just (8, 1).
        std::vector<std::string> selectable;
    };
    // In the case with the map, (8, 2) is 'o' where a tile out of reach is '#' elsewhere: it is
    // visible but still not selectable. The unlocked map at (6, 1) also touches (6, 0), which (7,
    // 0) has listed already.
    const std::vector<Case> cases = {
        // Left, right, above, below; no diagonals.
        {{"gGg", "ggg", "ggg"}, "?U?\n#?#\n###\n", {"(6,0)", "(8,0)", "(7,1)"}},
        {{"ggg", "gGg", "ggg"}, "#?#\n?U?\n#?#\n", {"(6,1)", "(8,1)", "(7,0)", "(7,2)"}},
        // A tile next to two unlocked tiles is listed once, for the first.
        {{"gGg", "gGg", "..."}, "?U?\n?U?\n...\n", {"(6,0)", "(8,0)", "(6,1)", "(8,1)"}},
        {{"gGG", "ggg", "..."}, "?UU\n#??\n...\n", {"(6,0)", "(7,1)", "(8,1)"}},
        // Unlocked neighbours stay as they are; gaps break the way.
        {{"GGG", ".g.", "..."}, "UUU\n.?.\n...\n", {"(7,1)"}},
        {{"cGt", "...", "..."}, "?U?\n...\n...\n", {"(6,0)", "(8,0)"}},
        // The map, once unlocked, shows every tile; only neighbours blink.
        {{"gGg", "M..", "..g"}, "?U?\nU..\n..o\n", {"(6,0)", "(8,0)"}},
        // No tile unlocked: a new maze.
        {{"ggg", "ggg", "..."}, "#?#\n###\n...\n", {"(7,0)"}},
    };
    for (const Case& c : cases) {
        // Reads three rows, which is why the shorter pictures are filled up with "...".
        SCOPED_TRACE(c.map[0] + "/" + c.map[1] + "/" + c.map[2]);
        writeSave(tilesOf(c.map));
        ASSERT_TRUE(continueMaze());
        EXPECT_EQ(cells(6, 8, 0, 2), c.cells);
        EXPECT_EQ(selectableCells(), c.selectable);
        // The arrow goes with a maze not yet begun: it is expected exactly when the start tile is
        // the whole list, and not when the start tile is unlocked.
        EXPECT_EQ(findWidget("Maze", "m/arrow")->isVisible(), c.selectable == std::vector<std::string>{"(7,0)"});
    }
}

TEST_F(MazeFiles, TheSaveFileListsEveryTileColumnByColumn)
{
    // The elements are out of order on purpose, and some statuses differ from what the load works
    // out: (8, 0) is hidden here, but it lies beside the unlocked (7, 0) and so becomes
    // selectable.
    writeSave(
        "<tile x=\"7\" y=\"2\" type=\"comic\" vignette=\"map\" status=\"hidden\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"60\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"selectable\" />\n"
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Extreme\" goal=\"90\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"1\" type=\"treasure\" status=\"selectable\" />\n"
        "<tile x=\"14\" y=\"10\" type=\"comic\" vignette=\"story05\" status=\"unlocked\" />\n"
        "<tile x=\"9\" y=\"0\" type=\"comic\" vignette=\"Tom &amp; Jo &lt;3\" status=\"unlocked\" />\n");
    ASSERT_TRUE(continueMaze());
    maze()->save();
    // Sorted by x and then by y. The comic tiles (6, 0) and (7, 2) lie beside unlocked tiles and
    // are selectable in play, yet they are written as hidden, unlike the game tile (8, 0) and the
    // treasure (8, 1). Nothing is lost by that, since a load opens the neighbours of unlocked
    // tiles again.
    const std::string golden =
        "<maze>\n"
        "<tile x=\"5\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
        "<tile x=\"6\" y=\"0\" type=\"comic\" vignette=\"story01\" status=\"hidden\" />\n"
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Normal\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Extreme\" goal=\"90\" status=\"unlocked\" />\n"
        "<tile x=\"7\" y=\"2\" type=\"comic\" vignette=\"map\" status=\"hidden\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Hard\" goal=\"60\" status=\"selectable\" />\n"
        "<tile x=\"8\" y=\"1\" type=\"treasure\" status=\"selectable\" />\n"
        "<tile x=\"9\" y=\"0\" type=\"comic\" vignette=\"Tom &amp; Jo &lt;3\" status=\"unlocked\" />\n"
        "<tile x=\"14\" y=\"10\" type=\"comic\" vignette=\"story05\" status=\"unlocked\" />\n"
        "</maze>\n";
    EXPECT_EQ(saveText(), golden);
    // Continued and saved again: the same maze, the same text.
    const std::string before = cells(5, 8, 0, 2);
    // The second round shows that saving is stable: reading the file back and writing it again
    // must not change a status, the order or the escaped vignette.
    ASSERT_TRUE(continueMaze());
    EXPECT_EQ(cells(5, 8, 0, 2), before);
    maze()->save();
    EXPECT_EQ(saveText(), golden);
}

TEST_F(MazeFiles, AContinuedMazeKeepsItsDifficultiesWhateverIsChosen)
{
    writeMap(1, kSmallMap);
    ASSERT_TRUE(startNewMaze(3));
    // Needed before the save, because a maze whose start tile is face down is not written and the
    // continue below would find no file.
    tile(7, 0)->reveal();
    maze()->save();
    game()->getConfig().difficulty = 1;
    ASSERT_TRUE(continueMaze());
    // The raise was applied once, when the maze was new: with 3 chosen, Easy 1 became 3 and Normal
    // 2 became 4. The file holds these raised values, and continuing takes them as they are.
    EXPECT_EQ(dynamic_cast<GameTile*>(tile(7, 0))->getDifficulty(), 3);
    EXPECT_EQ(dynamic_cast<GameTile*>(tile(8, 0))->getDifficulty(), 4);
    EXPECT_EQ(tile(7, 0)->getSequenceName(), "game_Hard");
    EXPECT_EQ(selectableCells(), (std::vector<std::string>{"(6,0)", "(8,0)", "(7,1)"}));
}

TEST_F(MazeFiles, AnyVignetteSurvivesTheSaveFile)
{
    // Holds all five characters for which XML has predefined entities: the ampersand, both angle
    // brackets and both kinds of quote.
    const std::string odd = "one & two <\"three\"> 'four'";
    // The attribute is in single quotes, so the double quotes may stand in it as they are while
    // the apostrophes have to be written as entities.
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"comic\" vignette='one &amp; two &lt;\"three\"&gt; &apos;four&apos;' "
        "status=\"unlocked\" />\n");
    ASSERT_TRUE(continueMaze());
    ASSERT_EQ(dynamic_cast<ComicTile*>(tile(8, 0))->getVignette(), odd);
    maze()->save();
    // This load reads what save() wrote, not the hand-written text above, so it is the one that
    // tests the escaping on output.
    ASSERT_TRUE(continueMaze());
    EXPECT_EQ(dynamic_cast<ComicTile*>(tile(8, 0))->getVignette(), odd);
    // A vignette written without proper escaping could damage the document around it, so the
    // neighbouring tile is looked at as well.
    EXPECT_NE(tile(7, 0), nullptr);
    EXPECT_EQ(tile(8, 0)->getSequenceName(), "comic");
}

TEST_F(MazeFiles, NothingIsSavedWhileTheStartTileIsFaceDown)
{
    writeMap(1, kSmallMap);
    ASSERT_TRUE(startNewMaze(1));
    // Neither the direct call nor leaving the screen may create a file at this stage.
    maze()->save();
    hideScreen("Maze");
    EXPECT_FALSE(saveExists());
    // An earlier save stays for a later continue.
    writeSave(tilesOf({"gGg"}));
    const std::string earlier = saveText();
    // Starting a new maze does not yet give up the old one: the earlier save has to survive until
    // the new start tile is won.
    ASSERT_TRUE(startNewMaze(1));
    hideScreen("Maze");
    EXPECT_EQ(saveText(), earlier);
}

TEST_F(MazeFiles, ASaveThatCannotBeWrittenIsLoggedAndLeavesWhatWasThere)
{
    writeMap(1, kSmallMap);
    ASSERT_TRUE(startNewMaze(1));
    // Without an unlocked start tile save() would not try to write at all, and the warning
    // expected below would never come.
    tile(7, 0)->reveal();
    // The save file's place is taken by a folder, so the new file cannot be
    // moved there.
    fs::create_directories(mazeFile("save.maze.xml"));
    // A file inside the folder makes it visible if the save cleared the folder away to make room.
    writeFile(mazeFile("save.maze.xml/keep.txt"), "kept");
    maze()->save();
    EXPECT_EQ(readFile(mazeFile("save.maze.xml/keep.txt")), "kept");
    EXPECT_TRUE(contains(logEntries(), "1:The maze could not be saved to " + dir.path() +
                                           "/data\\mazes\\save.maze.xml: it is a folder, not a file; the earlier save "
                                           "file is kept."));
    // No temporary file is left behind.
    for (const auto& entry : fs::directory_iterator(mazeFile("")))
        EXPECT_EQ(entry.path().filename().string().find("save.maze.xml."), std::string::npos) << entry.path();
}

TEST_F(MazeFiles, ASaveThatBreaksOffPartWayLeavesTheEarlierSaveWhole)
{
    // The player's earlier maze, and a new one whose start tile is won.
    writeSave(tilesOf({"gGg"}));
    // This maze has goals of 100 and the new one has others, so the two saves can be told apart by
    // their text.
    const std::string earlier = saveText();
    writeMap(1, kSmallMap);
    ASSERT_TRUE(startNewMaze(1));
    tile(7, 0)->reveal();
    // The disk takes the first 16 bytes of any file and no more (as a full
    // disk would): the new text cannot be written out.
    {
        // The limit lasts until the closing brace, so it covers the save alone. The files are read
        // and compared after it is lifted.
        const FileSizeLimit limit(16);
        // If the limit could not be set, the save would go through and the checks below would say
        // nothing about a full disk.
        ASSERT_TRUE(limit.active());
        maze()->save();
    }
    // (The log cannot take its line either; the folder case above reads it.)
    EXPECT_EQ(saveText(), earlier);
    // The search text ends in a dot, so it matches names that go on after "save.maze.xml" but not
    // the save file itself.
    for (const auto& entry : fs::directory_iterator(mazeFile("")))
        EXPECT_EQ(entry.path().filename().string().find("save.maze.xml."), std::string::npos) << entry.path();
    // With the room back, the same save goes through.
    maze()->save();
    // The failed attempt must leave nothing behind that blocks a later one: the maze is still in
    // memory and can be saved again.
    EXPECT_NE(saveText(), earlier);
    EXPECT_NE(
        saveText().find("<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />"),
        std::string::npos);
}

// A maze folder that takes no new file, and a player who is not root.
TEST_F(MazeFiles, AClosedFolderStillTakesTheSaveOfAFileThePlayerMayWrite)
{
    writeMap(1, kSmallMap);
    struct Case {
        const char* what;
        // Whether an earlier save exists before the folder is closed. Writing into an existing
        // file needs permission on that file, while creating a new one needs permission on the
        // folder.
        bool saveThere;
        // Whether the start tile of the new maze is found in the save file afterwards.
        bool saved;
        std::string line;  // the warning, "" for none
    };
    const std::string file = dir.path() + "/data\\mazes\\save.maze.xml";
    const Case cases[] = {
        {"a save file of mode 666 is written in place", true, true, ""},
        {"no save file to write over", false, false,
         "1:The maze could not be saved to " + file + ": its folder " + mazeFile("") +
             " cannot be written (Permission denied); the earlier save file is kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The round begins with an open folder, as removing and creating the save file would
        // otherwise be refused.
        fs::permissions(mazeFile(""), fs::perms::owner_all);
        fs::remove(mazeFile("save.maze.xml"));
        if (c.saveThere) {
            writeSave(tilesOf({"gGg"}));
            // Write permission for everybody lets the plain user below write to a file that
            // another user created.
            fs::permissions(mazeFile("save.maze.xml"), fs::perms(0666));
        }
        game()->getConfig().mazeNumber = 0;
        ASSERT_TRUE(startNewMaze(1));
        tile(7, 0)->reveal();
        // Read and search permission without write: files in the folder can be opened, but none
        // can be created, renamed or removed.
        fs::permissions(mazeFile(""), fs::perms(0555));
        const std::size_t before = logEntries().size();
        {
            // Root is not held back by permission bits, so the save has to run as another user.
            // The old user is back at the closing brace, before the folder's permissions are
            // changed again.
            const AsPlainUser plain;
            ASSERT_TRUE(plain.active());
            maze()->save();
        }
        fs::permissions(mazeFile(""), fs::perms::owner_all);
        const std::vector<std::string> log = logSince(before);
        // The message after the check is evaluated only if the check fails, so front() is not
        // called on an empty log.
        if (c.line.empty()) EXPECT_TRUE(log.empty()) << log.front();
        else EXPECT_TRUE(contains(log, c.line)) << (log.empty() ? "" : log.front());
        // The goal of 45 comes from the new maze, while the earlier save has goals of 100, so an
        // untouched old file does not count as saved. Asking first whether the file exists keeps
        // the second case from reading one that is not there.
        EXPECT_EQ(saveExists() && saveText().find("x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" "
                                                  "status=\"unlocked\"") != std::string::npos,
                  c.saved);
        for (const auto& entry : fs::directory_iterator(mazeFile("")))
            EXPECT_EQ(entry.path().filename().string().find("save.maze.xml."), std::string::npos) << entry.path();
    }
}

// A save far beyond what 165 cells hold, as a hand edit or a broken disk
// might leave it: read at a cost bounded by the maze, said in few lines.
TEST_F(MazeFiles, AHugeFileIsReadAtTheCostOfAMazeAndSaidInFewLines)
{
    const std::string file = dir.path() + "/data\\mazes\\save.maze.xml";
    const std::string start =
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n";
    const std::string outside = "<tile x=\"99\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n";
    // Just within the limit: thousands of tiles, all but one outside the grid.
    std::string lines = start;
    while (lines.size() + outside.size() + 16 < Maze::kMaxFileBytes) lines += outside;
    // The text is the start line followed by copies of one line, so the division is exact. It
    // comes to about 19,400 tiles.
    const long long outsiders = static_cast<long long>((lines.size() - start.size()) / outside.size());
    writeSave(lines);
    std::size_t before = logEntries().size();
    ASSERT_TRUE(continueMaze());
    std::vector<std::string> log = logSince(before);
    // Room for one line per cell, 165 in all, the first ten warnings and the few lines of
    // progress, but not for thousands of elements.
    EXPECT_LT(log.size(), 200u);
    EXPECT_TRUE(contains(log, "1:" + file + ": the tile at (99, 0) lies outside the 15 x 11 grid and was skipped."));
    // The file has outsiders + 1 tile elements, of which 165 are listed, and outsiders warnings,
    // of which ten are. With 19,416 outsiders the line would name 19,252 more elements and 19,406
    // more warnings.
    EXPECT_TRUE(contains(log, "1:" + file + " holds more than a maze can: " + std::to_string(outsiders + 1 - 165) +
                                  " more tile elements and " + std::to_string(outsiders - 10) +
                                  " more warnings are not listed."));
    // The surplus is reported but does not stop the load, and the start tile is played as usual.
    EXPECT_EQ(log.back(), "3:Loading maze .. OK");
    EXPECT_NE(tile(7, 0), nullptr);

    // Beyond it (the one of a million tiles runs to 71 MB): refused before
    // it is parsed.
    lines += std::string(64, ' ');
    // The blanks add no tile, so the size of the file alone decides between this refusal and the
    // load that succeeded above.
    writeSave(lines);
    before = logEntries().size();
    EXPECT_FALSE(continueMaze());
    log = logSince(before);
    EXPECT_TRUE(contains(log, "0:" + file + " could not be read: it is " +
                                  std::to_string(fs::file_size(mazeFile("save.maze.xml"))) +
                                  " bytes long, more than the 1048576 a maze file may have"));
    // Had the elements been read, their lines would be in the log as well; so few entries show
    // that the refusal came first.
    EXPECT_LT(log.size(), 5u);
}

// A goal the score can never reach: the game is played as the tile says, and
// the log says why it cannot be won.
TEST_F(MazeFiles, AGameTileWithoutAGoalAboveZeroIsKeptWithAWarning)
{
    writeMap(1,
             "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"0\" status=\"hidden\" />\n"
             "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"-5\" status=\"hidden\" />\n"
             "<tile x=\"6\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"1\" status=\"hidden\" />\n");
    ASSERT_TRUE(startNewMaze(1));
    const std::string file = dir.path() + "/data\\mazes\\maze1.maze.xml";
    const std::vector<std::string> log = logEntries();
    EXPECT_TRUE(
        contains(log, "1:" + file + ": the game tile at (7, 0) has a goal of 0, so its game can never be won."));
    EXPECT_TRUE(
        contains(log, "1:" + file + ": the game tile at (8, 0) has a goal of -5, so its game can never be won."));
    // Counts the entries that begin with "1:". Two is the whole number of warnings, so the third
    // tile, with a goal of 1, causes none: the border lies between 0 and 1.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("1:", 0) == 0; }), 2);
    ASSERT_NE(tile(7, 0), nullptr);
    // The goal is kept as the map has it and not lifted to a value that could be won.
    EXPECT_EQ(dynamic_cast<GameTile*>(tile(7, 0))->getGoal(), 0);
    EXPECT_EQ(selectableCells(), (std::vector<std::string>{"(7,0)"}));
}

TEST_F(MazeFiles, TilesOutsideTheGridAreSkippedWithALineNamingTheFile)
{
    // Columns run from 0 to 14 and rows from 0 to 10. 15, 11 and -1 are the first values outside
    // on their sides, and the last two elements are opposite corners just inside.
    writeMap(1,
             "<tile x=\"15\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n"
             "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
             "<tile x=\"-1\" y=\"3\" type=\"treasure\" status=\"hidden\" />\n"
             "<tile x=\"3\" y=\"11\" type=\"comic\" vignette=\"map\" status=\"unlocked\" />\n"
             "<tile x=\"0\" y=\"-1\" type=\"treasure\" status=\"unlocked\" />\n"
             "<tile x=\"2147483647\" y=\"-2147483648\" type=\"treasure\" status=\"hidden\" />\n"
             "<tile x=\"14\" y=\"10\" type=\"treasure\" status=\"hidden\" />\n"
             "<tile x=\"0\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n");
    ASSERT_TRUE(startNewMaze(1));
    const std::string file = dir.path() + "/data\\mazes\\maze1.maze.xml";
    const std::vector<std::string> log = logEntries();
    // The x of 2147483647 is expected in the log as 2147483648, the nearest value a float can
    // hold. -2147483648 is a power of two and stays exact.
    for (const char* cell : {"(15, 0)", "(-1, 3)", "(3, 11)", "(0, -1)", "(2147483648, -2147483648)"})
        EXPECT_TRUE(contains(log, "1:" + file + ": the tile at " + std::string(cell) +
                                      " lies outside the 15 x 11 grid and was skipped."))
            << cell;
    EXPECT_NE(tile(14, 10), nullptr);
    EXPECT_NE(tile(0, 0), nullptr);
    // The skipped map comic revealed nothing.
    EXPECT_FALSE(tile(0, 0)->isVisible());
    // The skipped treasure at (0, -1) was unlocked and lies right above (0, 0). Had it counted,
    // (0, 0) would be selectable, and the maze would no longer pass for a new one that offers its
    // start tile.
    EXPECT_EQ(selectableCells(), (std::vector<std::string>{"(7,0)"}));
}

TEST_F(MazeFiles, BrokenTileElementsAreSkippedWithALineEach)
{
    // The broken elements are marked as unlocked so that they would show: if one of them counted
    // as a tile, the maze would have an unlocked tile and the start tile would not be offered.
    writeMap(1,
             "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
             "<tile x=\"8\" y=\"0\" type=\"door\" status=\"unlocked\" />\n"
             "<tile x=\"6\" y=\"0\" status=\"unlocked\" />\n"
             "<tile y=\"1\" type=\"treasure\" status=\"unlocked\" />\n"
             "<tile x=\"7\" y=\"1\" type=\"game\" difficulty=\"Easy\" status=\"unlocked\" />\n"
             "<tile x=\"7\" y=\"2\" type=\"comic\" status=\"unlocked\" />\n"
             "<block x=\"7\" y=\"3\" type=\"game\" difficulty=\"Easy\" goal=\"4\" status=\"unlocked\" />\n");
    ASSERT_TRUE(startNewMaze(1));
    const std::string file = dir.path() + "/data\\mazes\\maze1.maze.xml";
    const std::vector<std::string> log = logEntries();
    // Five reasons for five broken tiles. The block element is not among them; the loop over the
    // grid shows that it produced no tile.
    for (const char* why : {"its type \"door\" is none of game, comic and treasure", "it has no \"type\"",
                            "it has no \"x\"", "it has no \"goal\"", "it has no \"vignette\""})
        EXPECT_TRUE(contains(log, "1:" + file + ": a tile element was skipped: " + why + ".")) << why;
    for (int x = 0; x < Maze::kColumns; ++x)
        for (int y = 0; y < Maze::kRows; ++y) EXPECT_EQ(tile(x, y) != nullptr, x == 7 && y == 0) << x << "," << y;
    EXPECT_EQ(selectableCells(), (std::vector<std::string>{"(7,0)"}));
}

TEST_F(MazeFiles, ALaterTileInTheSameCellTakesItsPlace)
{
    // (8, 1) touches the unlocked first tile at (8, 0) but not the start tile. It would turn up as
    // '?' if that first tile had opened its neighbours before it was replaced.
    writeSave(
        "<tile x=\"7\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"unlocked\" />\n"
        "<tile x=\"8\" y=\"1\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n"
        "<tile x=\"8\" y=\"0\" type=\"treasure\" status=\"hidden\" />\n");
    ASSERT_TRUE(continueMaze());
    EXPECT_EQ(tile(8, 0)->getType(), Tile::TREASURE);
    // The replaced tile opened nothing; the tile left unlocked did.
    EXPECT_EQ(cells(7, 8, 0, 1), "U?\n.#\n");
    EXPECT_TRUE(contains(logEntries(), "1:" + dir.path() +
                                           "/data\\mazes\\save.maze.xml: the tile at (8, 0) "
                                           "replaces an earlier one."));
}

TEST_F(MazeFiles, AMazeWithoutItsStartTileOrThatCannotBeReadIsNotPlayed)
{
    const std::string file = dir.path() + "/data\\mazes\\maze1.maze.xml";
    // clang-format off
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<maze>\n<tile x=\"6\" y=\"0\" type=\"game\" difficulty=\"Easy\" goal=\"45\" status=\"hidden\" />\n</maze>\n",
         "0:" + file + " has no tile at the start position (7, 0); the maze is not played."},
        {"<maze>\n</maze>\n", "0:" + file + " has no tile at the start position (7, 0); the maze is not played."},
        {"<maze>\n<tile x=\"7\" y=\"0\" type=\"door\" />\n</maze>\n",
         "0:" + file + " has no tile at the start position (7, 0); the maze is not played."},
        {"", "0:" + file + " could not be read: Error document empty."},
        {"<maze><tile x=\"7\" y=\"0\" type=\"treasure\" ",
         "0:" + file + " could not be read: Error reading Attributes."},
        {"just words", "0:" + file + " could not be read: Error document empty."},
        {std::string(300, '<') , ""},
        {"<a>" + std::string(3000, ' ') + "</b>", ""},
    };
    // clang-format on
    for (const auto& [text, line] : cases) {
        // Cut to 60 characters, because two of the texts are hundreds or thousands of characters
        // long.
        SCOPED_TRACE(text.substr(0, 60));
        writeFile(mazeFile("maze1.maze.xml"), text);
        // Sets the turn back, so that each round reads map 1, whose file has just been rewritten.
        game()->getConfig().mazeNumber = 0;
        const std::size_t before = logEntries().size();
        EXPECT_FALSE(startNewMaze(1));
        const std::vector<std::string> log = logSince(before);
        // An empty line stands for a case where the parser's own wording is left open and just the
        // start of the message is compared.
        if (!line.empty()) {
            EXPECT_TRUE(contains(log, line));
        } else {
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
                return l.rfind("0:" + file + " could not be read: ", 0) == 0;
            }));
        }
        EXPECT_FALSE(contains(log, "3:Loading maze .. OK"));
        // A refused maze leaves no tiles behind, not even good ones: the first text has a valid
        // tile at (6, 0), and it must be gone as well.
        for (int x = 0; x < Maze::kColumns; ++x)
            for (int y = 0; y < Maze::kRows; ++y) EXPECT_EQ(tile(x, y), nullptr);
        EXPECT_TRUE(maze()->getSelectable().empty());
        // The game goes on after a refused load, so a frame has to run with an empty grid.
        frame();
    }
    // Nested far deeper than any maze: refused before it is parsed.
    std::string deep;
    // None of the elements is closed, so a parser would object to this text too. The message
    // expected below names the depth, which shows that the check on nesting came first.
    for (int i = 0; i < 5000; ++i) deep += "<a>";
    writeFile(mazeFile("maze1.maze.xml"), deep);
    game()->getConfig().mazeNumber = 0;
    EXPECT_FALSE(maze()->load(false));
    EXPECT_TRUE(contains(logEntries(), "0:" + file + " could not be read: its elements nest deeper than 256 levels"));
}

TEST_F(MazeFiles, ContinuingWithoutASaveFilePlaysNothing)
{
    EXPECT_FALSE(continueMaze());
    const std::vector<std::string> log = logEntries();
    // Compares the start of the entry, up to "could not be read: ", and leaves the reason after it
    // open.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
        return l.rfind("0:" + dir.path() + "/data\\mazes\\save.maze.xml could not be read: ", 0) == 0;
    }));
}

}  // namespace
