// gen_mazes: turns the ASCII maze maps into the game's "mazeN.maze.xml" files.
//
//   gen_mazes COMICS_FILE OUT_DIR MAP...
//
// A map file (see maps/) is a small header and an 11-row grid of 15 cells:
//
//   # comment
//   maze 3                      map number 1..10; the output is maze3.maze.xml
//   goals 250 900               goals run from 250 at the start tile to 900 at
//                               the game tiles farthest from it, in steps of 5
//   comics story05 story06      vignettes of the "c" cells, in reading order
//   grid
//   .......e.......             11 rows follow
//
// Cells: "." none, "e" "n" "h" "x" a game tile of base difficulty Easy,
// Normal, Hard, Extreme, "c" a story comic, "m" the treasure-map comic (its
// vignette is "map"), "T" the treasure.
//
// Every map is checked before anything is written; a map that breaks a rule
// is refused with one line per fault on stderr ("FILE: ...") and exit status
// 1, and no file is written. The rules:
//   - the header is complete and well formed, the grid is 11 x 15;
//   - the start tile (7, 0) is a game tile;
//   - every tile can be reached from the start tile through its left, right,
//     upper and lower neighbours, on a path that does not pass the treasure
//     (opening the treasure ends the maze);
//   - exactly one treasure, on rows 8 to 10;
//   - as many comic names as "c" cells; each name a plain identifier (lower
//     case letters, digits and "_", starting with a letter) listed
//     in COMICS_FILE, used once over all the maps given; no name but "map"
//     contains "map" (the game reveals the whole maze for a comic whose save
//     line contains it); at most one "m" cell;
//   - goals are multiples of 5, grow with the distance from the start (a
//     tile's goal is the first goal plus the range times its distance over
//     the farthest distance, rounded to 5; a range too narrow for the
//     distances is refused) and with the map number: each map starts and
//     ends above the map before it;
//   - no two maps given have the same number.
// Output lines follow the save file's canonical form (column by column, x
// 0..14, y 0..10 within a column), every status "hidden".
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <map>
#include <queue>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 15;
constexpr int kHeight = 11;
constexpr int kStartX = 7;
constexpr int kStartY = 0;
constexpr int kMaxMaze = 10;
constexpr int kTreasureFirstRow = 8;
const char* const kMapVignette = "map";

enum class Kind { None, Game, Comic, MapComic, Treasure };

struct Cell {
    Kind kind = Kind::None;
    const char* difficulty = "";
    std::string vignette;
    int distance = -1;
    int goal = 0;
};

struct Maze {
    std::string file;
    int number = 0;
    int firstGoal = 0;
    int lastGoal = 0;
    std::vector<std::string> comics;
    Cell cells[kWidth][kHeight];
    int lowestGoal = 0;
    int highestGoal = 0;
};

using Faults = std::vector<std::string>;

// Vignette names: a lower-case letter, then lower-case letters, digits and "_".
bool isIdentifier(const std::string& s)
{
    auto lowerOrDigit = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; };
    return !s.empty() && s[0] >= 'a' && s[0] <= 'z' && std::all_of(s.begin(), s.end(), lowerOrDigit);
}

bool containsMap(const std::string& s)
{
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(kMapVignette) != std::string::npos;
}

std::string cellName(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

bool parseInt(const std::string& s, int& out)
{
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    out = std::stoi(s);
    return true;
}

std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Vignette names a map may use, in file order.
bool readComics(const std::string& path, std::vector<std::string>& names, Faults& faults)
{
    std::ifstream in(path);
    if (!in) {
        faults.push_back(path + ": cannot be read");
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        const std::string where = path + ": line " + std::to_string(number) + ": ";
        if (w.size() != 1) faults.push_back(where + "one vignette name per line");
        else if (!isIdentifier(w[0])) faults.push_back(where + "vignette \"" + w[0] + "\" is not a plain identifier");
        else if (std::find(names.begin(), names.end(), w[0]) != names.end())
            faults.push_back(where + "vignette \"" + w[0] + "\" is listed twice");
        else names.push_back(w[0]);
    }
    return faults.empty();
}

bool readMaze(const std::string& path, Maze& maze, Faults& faults)
{
    maze.file = path;
    std::ifstream in(path);
    if (!in) {
        faults.push_back(path + ": cannot be read");
        return false;
    }
    bool haveNumber = false, haveGoals = false, haveComics = false;
    int gridRows = -1;  // -1 before "grid"
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = path + ": line " + std::to_string(number) + ": ";
        if (gridRows >= 0) {
            if (line.empty() || line[0] == '#') continue;
            if (gridRows == kHeight) {
                faults.push_back(where + "the grid has more than " + std::to_string(kHeight) + " rows");
                return false;
            }
            if (static_cast<int>(line.size()) != kWidth) {
                faults.push_back(where + "a grid row must be " + std::to_string(kWidth) + " cells wide, not " +
                                 std::to_string(line.size()));
                return false;
            }
            for (int x = 0; x < kWidth; ++x) {
                Cell& c = maze.cells[x][gridRows];
                switch (line[static_cast<size_t>(x)]) {
                case '.': break;
                case 'e':
                    c.kind = Kind::Game;
                    c.difficulty = "Easy";
                    break;
                case 'n':
                    c.kind = Kind::Game;
                    c.difficulty = "Normal";
                    break;
                case 'h':
                    c.kind = Kind::Game;
                    c.difficulty = "Hard";
                    break;
                case 'x':
                    c.kind = Kind::Game;
                    c.difficulty = "Extreme";
                    break;
                case 'c': c.kind = Kind::Comic; break;
                case 'm':
                    c.kind = Kind::MapComic;
                    c.vignette = kMapVignette;
                    break;
                case 'T': c.kind = Kind::Treasure; break;
                default:
                    faults.push_back(where + "unknown cell \"" + std::string(1, line[static_cast<size_t>(x)]) +
                                     "\" at " + cellName(x, gridRows));
                    return false;
                }
            }
            ++gridRows;
            continue;
        }
        auto hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        auto w = words(line);
        if (w.empty()) continue;
        if (w[0] == "maze") {
            if (w.size() != 2 || !parseInt(w[1], maze.number) || maze.number < 1 || maze.number > kMaxMaze) {
                faults.push_back(where + "\"maze\" takes one map number from 1 to " + std::to_string(kMaxMaze));
                return false;
            }
            haveNumber = true;
        } else if (w[0] == "goals") {
            if (w.size() != 3 || !parseInt(w[1], maze.firstGoal) || !parseInt(w[2], maze.lastGoal)) {
                faults.push_back(where + "\"goals\" takes the first and the last goal, both whole numbers");
                return false;
            }
            haveGoals = true;
        } else if (w[0] == "comics") {
            maze.comics.assign(w.begin() + 1, w.end());
            haveComics = true;
        } else if (w[0] == "grid" && w.size() == 1) {
            gridRows = 0;
        } else {
            faults.push_back(where + "unknown header line \"" + w[0] + "\"");
            return false;
        }
    }
    if (!haveNumber) faults.push_back(path + ": the header has no \"maze\" line");
    if (!haveGoals) faults.push_back(path + ": the header has no \"goals\" line");
    if (!haveComics) faults.push_back(path + ": the header has no \"comics\" line");
    if (gridRows < 0) faults.push_back(path + ": there is no \"grid\"");
    else if (gridRows != kHeight)
        faults.push_back(path + ": the grid has " + std::to_string(gridRows) + " rows, not " + std::to_string(kHeight));
    return faults.empty();
}

void checkMaze(Maze& maze, const std::vector<std::string>& known, Faults& faults)
{
    const std::string& f = maze.file;
    if (maze.firstGoal <= 0 || maze.firstGoal % 5 != 0 || maze.lastGoal % 5 != 0)
        faults.push_back(f + ": goals must be positive multiples of 5");
    if (maze.lastGoal <= maze.firstGoal)
        faults.push_back(f + ": goals must grow with the distance from the start: the last goal must exceed the first");

    Cell& start = maze.cells[kStartX][kStartY];
    if (start.kind != Kind::Game) faults.push_back(f + ": the start tile (7, 0) must be a game tile");

    // Distances from the start through the four neighbours. Opening the
    // treasure ends the maze (its neighbours never open), so no path may lead
    // through it; the second walk, which may, only serves the message.
    auto walk = [&](bool throughTreasure, int(&distance)[kWidth][kHeight]) {
        for (auto& column : distance)
            for (int& d : column) d = -1;
        if (start.kind == Kind::None) return;
        std::queue<std::pair<int, int>> open;
        distance[kStartX][kStartY] = 0;
        open.push({kStartX, kStartY});
        const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
        while (!open.empty()) {
            auto [x, y] = open.front();
            open.pop();
            if (maze.cells[x][y].kind == Kind::Treasure && !throughTreasure) continue;
            for (int k = 0; k < 4; ++k) {
                int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= kWidth || ny >= kHeight) continue;
                if (maze.cells[nx][ny].kind == Kind::None || distance[nx][ny] >= 0) continue;
                distance[nx][ny] = distance[x][y] + 1;
                open.push({nx, ny});
            }
        }
    };
    int playable[kWidth][kHeight], anyPath[kWidth][kHeight];
    walk(false, playable);
    walk(true, anyPath);
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) maze.cells[x][y].distance = playable[x][y];

    int treasures = 0, mapComics = 0;
    std::vector<std::pair<int, int>> comicCells;  // reading order
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            Cell& c = maze.cells[x][y];
            if (c.kind == Kind::None) continue;
            if (c.distance < 0)
                faults.push_back(f + ": tile " + cellName(x, y) + " cannot be reached from the start tile (7, 0)" +
                                 (anyPath[x][y] >= 0 ? " but through the treasure, which ends the maze" : ""));
            if (c.kind == Kind::Treasure) {
                ++treasures;
                if (y < kTreasureFirstRow)
                    faults.push_back(f + ": the treasure at " + cellName(x, y) + " must lie on rows " +
                                     std::to_string(kTreasureFirstRow) + " to " + std::to_string(kHeight - 1));
            }
            if (c.kind == Kind::MapComic) ++mapComics;
            if (c.kind == Kind::Comic) comicCells.push_back({x, y});
        }
    if (treasures != 1)
        faults.push_back(f + ": a map needs exactly one treasure, this one has " + std::to_string(treasures));
    if (mapComics > 1) faults.push_back(f + ": at most one treasure-map comic (\"m\") per map");

    if (comicCells.size() != maze.comics.size()) {
        faults.push_back(f + ": " + std::to_string(comicCells.size()) + " comic cells but " +
                         std::to_string(maze.comics.size()) + " names on the \"comics\" line");
    }
    std::set<std::string> seen;
    for (const std::string& name : maze.comics) {
        if (!isIdentifier(name)) {
            faults.push_back(f + ": vignette \"" + name + "\" is not a plain identifier");
            continue;
        }
        if (containsMap(name))
            faults.push_back(f + ": vignette \"" + name +
                             "\" contains \"map\": only the treasure-map comic may (use \"m\")");
        else if (std::find(known.begin(), known.end(), name) == known.end())
            faults.push_back(f + ": vignette \"" + name + "\" is not listed in the comics file");
        if (!seen.insert(name).second) faults.push_back(f + ": vignette \"" + name + "\" is used twice");
    }
    if (mapComics > 0 && std::find(known.begin(), known.end(), kMapVignette) == known.end())
        faults.push_back(f + ": the comics file does not list the treasure-map vignette \"map\"");
    for (size_t i = 0; i < comicCells.size() && i < maze.comics.size(); ++i)
        maze.cells[comicCells[i].first][comicCells[i].second].vignette = maze.comics[i];

    // Goals from the distances; checked as a whole so a rule change above
    // cannot slip a non-growing goal through.
    maze.lowestGoal = 0;
    maze.highestGoal = 0;
    int farthest = 0;
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y)
            if (maze.cells[x][y].kind == Kind::Game) farthest = std::max(farthest, maze.cells[x][y].distance);
    const int range = maze.lastGoal - maze.firstGoal;
    std::map<int, int> goalAt;  // distance -> goal
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) {
            Cell& c = maze.cells[x][y];
            if (c.kind != Kind::Game || c.distance < 0) continue;
            const int share = farthest > 0 ? (range * c.distance * 2 + farthest * 5) / (farthest * 10) * 5 : 0;
            c.goal = maze.firstGoal + share;
            goalAt[c.distance] = c.goal;
            if (maze.lowestGoal == 0 || c.goal < maze.lowestGoal) maze.lowestGoal = c.goal;
            maze.highestGoal = std::max(maze.highestGoal, c.goal);
        }
    int previous = 0;
    for (const auto& [distance, goal] : goalAt) {
        if (goal <= previous || goal <= 0) {
            faults.push_back(f + ": goals must grow with the distance from the start");
            break;
        }
        previous = goal;
    }
}

// Across maps: numbers unique, story vignettes used once, goals rising with
// the map number.
void checkSet(std::vector<Maze>& mazes, Faults& faults)
{
    std::map<int, const Maze*> byNumber;
    for (const Maze& m : mazes) {
        auto [it, inserted] = byNumber.insert({m.number, &m});
        if (!inserted)
            faults.push_back(m.file + ": map number " + std::to_string(m.number) + " is also used by " +
                             it->second->file);
    }
    std::map<std::string, const Maze*> vignetteOwner;
    for (const auto& [number, m] : byNumber)
        for (const std::string& name : m->comics) {
            auto [it, inserted] = vignetteOwner.insert({name, m});
            if (!inserted && it->second != m)
                faults.push_back(m->file + ": vignette \"" + name + "\" is already used by " + it->second->file);
        }
    const Maze* before = nullptr;
    for (const auto& [number, m] : byNumber) {
        if (before && (m->lowestGoal <= before->lowestGoal || m->highestGoal <= before->highestGoal))
            faults.push_back(m->file + ": goals must grow with the map number: map " + std::to_string(m->number) +
                             " runs " + std::to_string(m->lowestGoal) + ".." + std::to_string(m->highestGoal) +
                             ", map " + std::to_string(before->number) + " runs " + std::to_string(before->lowestGoal) +
                             ".." + std::to_string(before->highestGoal));
        before = m;
    }
}

std::string toXml(const Maze& maze)
{
    std::ostringstream out;
    out << "<maze>\n";
    for (int x = 0; x < kWidth; ++x)
        for (int y = 0; y < kHeight; ++y) {
            const Cell& c = maze.cells[x][y];
            const std::string at = "<tile x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"";
            switch (c.kind) {
            case Kind::None: continue;
            case Kind::Game:
                out << at << " type=\"game\" difficulty=\"" << c.difficulty << "\" goal=\"" << c.goal
                    << "\" status=\"hidden\" />\n";
                break;
            case Kind::Comic:
            case Kind::MapComic:
                out << at << " type=\"comic\" vignette=\"" << c.vignette << "\" status=\"hidden\" />\n";
                break;
            case Kind::Treasure: out << at << " type=\"treasure\" status=\"hidden\" />\n"; break;
            }
        }
    out << "</maze>\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::cerr << "usage: gen_mazes COMICS_FILE OUT_DIR MAP...\n";
        return 2;
    }
    Faults faults;
    std::vector<std::string> known;
    readComics(argv[1], known, faults);
    std::vector<Maze> mazes(static_cast<size_t>(argc - 3));
    for (int i = 3; i < argc; ++i) {
        Maze& m = mazes[static_cast<size_t>(i - 3)];
        Faults own;
        if (readMaze(argv[i], m, own)) checkMaze(m, known, own);
        faults.insert(faults.end(), own.begin(), own.end());
    }
    if (faults.empty()) checkSet(mazes, faults);
    if (!faults.empty()) {
        for (const auto& fault : faults) std::cerr << "gen_mazes: " << fault << "\n";
        std::cerr << "gen_mazes: refused, no maze written\n";
        return 1;
    }
    const std::string outDir = argv[2];
    for (const Maze& m : mazes) {
        const std::string path = outDir + "/maze" + std::to_string(m.number) + ".maze.xml";
        std::ofstream out(path);
        out << toXml(m);
        out.close();
        if (!out) {
            std::cerr << "gen_mazes: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
