#include "SoakPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <utility>

#include "Platform.h"
#include "game/board/Wheel.h"
#include "game/maze/Maze.h"
#include "game/maze/Tile.h"

namespace soak {

namespace {

// The board: three rings round one centre (radii as the level makes them),
// each grabbed in a band inside its outer edge; the maze's grid of tiles.
constexpr float kWheelX = Wheel::kCentreX;
constexpr float kWheelY = Wheel::kCentreY;
constexpr int kRingRadius[3] = {220, 180, 140};
constexpr int kGrabBand = Wheel::kGrabBand;
constexpr int kTileLeft = Tile::kLeft;
constexpr int kTileTop = Tile::kTop;
constexpr int kTilePitch = Tile::kPitch;
constexpr int kTileColumns = Maze::kColumns;
constexpr int kTileRows = Maze::kRows;
constexpr int kStartColumn = Maze::kStartX;

class Player {
public:
    Player(const PlayerSettings& settings, const std::vector<Target>& targets)
        : settings_(settings), targets_(targets), random_(settings.seed)
    {
        for (const Target& t : targets_) totalWeight_ += std::max(0, t.weight);
    }

    std::string run()
    {
        const int last = settings_.frames - 1;
        add(0, "clock fake");
        add(std::min(settings_.baselineFrame, last), "census");
        for (int f = settings_.censusEvery; f < last; f += settings_.censusEvery) add(f, "census");
        for (int f : settings_.censusFrames)
            if (f >= 0 && f < last && f % settings_.censusEvery != 0) add(f, "census");
        // Room for the longest action (a focus toggle) before the end.
        frame_ = settings_.baselineFrame + 10;
        tour(last - 400);
        while (frame_ < last - 400) act();
        add(last, "census");
        add(last, "close");
        std::stable_sort(steps_.begin(), steps_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::ostringstream out;
        out << "# seeded random player: " << settings_.frames << " frames, seed " << settings_.seed << "\n";
        for (const auto& [frame, text] : steps_) out << frame << " " << text << "\n";
        return out.str();
    }

private:
    int below(int n) { return n <= 1 ? 0 : static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    void add(int frame, const std::string& text) { steps_.emplace_back(frame, text); }
    void mouse(int x, int y)
    {
        x_ = x;
        y_ = y;
        add(frame_, "mouse " + std::to_string(x) + " " + std::to_string(y));
    }

    // A release of the left button where it would press nothing to avoid
    // (a button fires on a release over it even when the press was
    // elsewhere): the pointer first moves below such a place.
    void releaseLeft()
    {
        for (const Target& t : targets_) {
            if (t.avoid && t.left <= x_ && x_ <= t.right && t.top <= y_ && y_ <= t.bottom) mouse(x_, t.bottom + 8);
        }
        add(frame_, "release left");
    }
    void wait(int frames) { frame_ += frames; }

    void click(int x, int y, const char* button = "left")
    {
        mouse(x, y);
        wait(1);
        add(frame_, std::string("press ") + button);
        wait(between(1, 3));
        if (std::string(button) == "left") releaseLeft();
        else add(frame_, std::string("release ") + button);
        wait(1);
    }

    void tap(const std::string& key)
    {
        add(frame_, "key down " + key);
        wait(between(1, 4));
        add(frame_, "key up " + key);
        wait(1);
    }

    void clickTarget()
    {
        int pick = below(totalWeight_);
        for (const Target& t : targets_) {
            if (t.weight <= 0) continue;
            if (pick < t.weight) {
                click(t.x + between(-3, 3), t.y + between(-3, 3));
                return;
            }
            pick -= t.weight;
        }
    }

    // A click on a target of that name (one of them at random when several
    // have it); nothing when none has.
    void clickNamed(const std::string& name)
    {
        std::vector<const Target*> named;
        for (const Target& t : targets_)
            if (t.name == name) named.push_back(&t);
        if (named.empty()) return;
        const Target& t = *named[static_cast<std::size_t>(below(static_cast<int>(named.size())))];
        click(t.x + between(-3, 3), t.y + between(-3, 3));
        wait(between(4, 20));
    }

    // A click on every target of that name in turn: a dialog's button lies
    // where its text puts it.
    void clickEvery(const std::string& name)
    {
        for (const Target& t : targets_) {
            if (t.name != name) continue;
            click(t.x, t.y);
            wait(between(4, 12));
        }
    }

    // A walk through the menus the way a player takes it from the main
    // menu, with the tutorial's pages on the way where the game puts them.
    // From anywhere else most of its clicks miss or do something else.
    void walk(int kind)
    {
        static const char* const kDifficulties[] = {"dm/easy", "dm/normal", "dm/hard", "dm/extreme"};
        const auto tutorial = [&] {
            for (int i = 0; i < 6; ++i) clickNamed("t/next");
        };
        const std::string difficulty = kDifficulties[below(4)];
        switch (kind) {
        case 0:
        case 1:
            clickNamed("mm/play");
            clickNamed("pm/arcademode");
            if (below(2) == 0) {
                tutorial();
                clickNamed("pm/arcademode");
            }
            clickNamed(difficulty);
            wait(60);
            clickEvery("dialog/OK");
            break;
        case 2:
        case 3:
            clickNamed("mm/play");
            clickNamed("pm/normalmode");
            if (below(2) == 0) {
                tutorial();
                clickNamed("pm/normalmode");
            }
            clickNamed(below(2) == 0 ? "m/continue" : "m/new");
            clickNamed(difficulty);
            wait(between(10, 40));
            clickEvery("dialog/OK");
            for (int i = between(1, 6); i > 0; --i) clickTile();
            wait(60);
            clickEvery("dialog/OK");
            break;
        case 4:
        case 5:
            clickNamed("mm/play");
            clickNamed("pm/puzzlemode");
            if (below(2) == 0) {
                tutorial();
                clickNamed("pm/puzzlemode");
            }
            wait(60);
            clickEvery("dialog/OK");
            break;
        case 6:
            clickNamed("mm/options");
            if (tourFirstOptions_) {
                // Every switch once each way, the first time round.
                tourFirstOptions_ = false;
                for (const char* name : {"options/fullscreen", "options/fullscreen", "options/tips", "options/tips"})
                    clickNamed(name);
            }
            for (int i = between(1, 3); i > 0; --i)
                clickNamed(below(3) == 0 ? "options/fullscreen" : below(2) == 0 ? "options/tips" : "options/volume");
            break;
        case 7:
            clickNamed("mm/scores");
            clickNamed(below(2) == 0 ? "hs/others" : "hs/upload");
            clickNamed(below(2) == 0 ? "dialog/Yes" : "dialog/No");
            break;
        case 8:
            clickNamed("mm/play");
            clickNamed("pm/tutorial");
            tutorial();
            break;
        default:
            // Out of a game or a result screen, back towards the menus.
            clickEvery("dialog/OK");
            tap("escape");
            wait(between(5, 20));
            clickNamed(below(2) == 0 ? "em/play" : "em/quit");
            break;
        }
    }

    bool hasTarget(const std::string& name) const
    {
        for (const Target& t : targets_)
            if (t.name == name) return true;
        return false;
    }

    // Presses on the inner ring's band at its top, turns it `holes` holes
    // (above 0 counter-clockwise, a hole per 20 degrees of drag), lets go.
    void turnInner(int holes)
    {
        if (holes == 0) return;
        const float direction = holes > 0 ? 1.0f : -1.0f;
        const auto onInner = [&](float degrees) {
            const float t = degrees * 3.1415927f / 180.0f;
            mouse(static_cast<int>(std::lround(kWheelX - std::sin(t) * 120.0f)),
                  static_cast<int>(std::lround(kWheelY - std::cos(t) * 120.0f)));
        };
        onInner(0.0f);
        wait(1);
        add(frame_, "press left");
        for (int i = 1; i <= std::abs(holes); ++i) {
            wait(1);
            onInner(direction * 20.0f * static_cast<float>(i));
        }
        wait(1);
        releaseLeft();
        wait(2);
    }

    // From the main menu: a new map at Easy, its first tile, and its game
    // won. The first colour to come three times goes to inner holes 0, 19
    // and 18; every other gem to every other hole from 10 down, where no
    // run forms. Each gem is dropped fast once its hole is at the top.
    void winFirstGame()
    {
        if (!hasTarget("menutip/OK") || !hasTarget("tip0/OK")) return;
        std::map<int, int> seen;
        int colour = -1;
        for (int c : settings_.firstColours)
            if (c > 0 && ++seen[c] == 3) {
                colour = c;
                break;
            }
        if (colour < 0) return;
        clickNamed("mm/play");
        clickNamed("pm/normalmode");
        clickNamed("dm/easy");
        wait(5);
        clickNamed("menutip/OK");
        wait(25);
        click(kTileLeft + kStartColumn * kTilePitch + kTilePitch / 2, kTileTop + kTilePitch / 2);
        // The tile's cover lifts for 1.5 s, then the tip of the first game.
        wait(130);
        clickNamed("tip0/OK");
        // The ready-go sequence for 2 s.
        wait(150);
        static const int kRun[] = {0, 19, 18};
        static const int kApart[] = {10, 8, 6, 4, 2, 16, 14, 12};
        int lined = 0;
        int apart = 0;
        int index = 0;
        for (int c : settings_.firstColours) {
            if (lined == 3 || c < 0 || apart == 8) break;
            const int hole = c == colour ? kRun[lined++] : kApart[apart++];
            // Hole h is at the top at rotation index (20 - h) mod 20; a
            // turn goes the short way round.
            const int next = (20 - hole) % 20;
            const int ahead = (next - index + 20) % 20;
            turnInner(ahead <= 10 ? ahead : ahead - 20);
            index = next;
            // Dropped fast, the gem is at rest in a few frames; the next
            // one then falls for six seconds before it reaches the wheel.
            tap("space");
            wait(40);
        }
        // The run bursts, the score counts up to the goal, the melody.
        wait(700);
    }

    // Back to the main menu from wherever the last walk left the player: a
    // dialog closed, a game left from the pause menu, a result screen or the
    // maze left for the menu.
    void home()
    {
        clickEvery("dialog/OK");
        tap("escape");
        wait(10);
        clickNamed("em/quit");
        for (const char* name : {"al/tomenu", "nl/tomaze", "m/tomenu"}) clickNamed(name);
        wait(30);
    }

    // First every walk once, the options, scores and tutorial before the
    // games: each mode is played a little and left from the pause menu, so
    // what the run shows and plays for the first time mostly comes early
    // (the first switch to full screen makes the window's frame anew).
    void tour(int end)
    {
        static const int kWalks[] = {6, 7, 8, 0, 2, 4};
        for (int kind : kWalks) {
            if (frame_ >= end - 3000) return;
            home();
            if (kind == 0 && !settings_.firstColours.empty()) {
                winFirstGame();
                home();
            }
            walk(kind);
            if (kind == 0 || kind == 2 || kind == 4) {
                for (int i = 0; i < 3; ++i) playRound();
                walk(9);
            }
        }
    }

    // Press on a ring's band, turn round the centre a while, release.
    void dragWheel()
    {
        const int ring = below(3);
        const int bandMiddle = kRingRadius[ring] - kGrabBand / 2;  // in whole pixels
        const float radius = static_cast<float>(bandMiddle + between(-12, 12));
        float angle = static_cast<float>(below(360));
        const auto at = [&](float degrees) {
            const float t = degrees * 3.1415927f / 180.0f;
            mouse(static_cast<int>(kWheelX + std::cos(t) * radius), static_cast<int>(kWheelY - std::sin(t) * radius));
        };
        at(angle);
        wait(1);
        add(frame_, "press left");
        wait(1);
        const float step = static_cast<float>(between(3, 20)) * (below(2) == 0 ? 1.0f : -1.0f);
        for (int i = between(3, 30); i > 0; --i) {
            angle += step;
            at(angle);
            wait(1);
        }
        releaseLeft();
        wait(1);
    }

    // A stretch of steady play: the inner ring turned a hole or two the
    // same way before each drop, so the gems lie side by side along it and
    // runs of one colour come about now and then.
    void playRound()
    {
        const int direction = below(2) == 0 ? 1 : -1;
        for (int drop = between(3, 8); drop > 0; --drop) {
            turnInner(direction * between(0, 2));
            tap("space");
            wait(between(30, 60));
        }
    }

    // A tile of the maze: often the first tile of a new map (at the top
    // in the middle), else one near it, else any.
    void clickTile()
    {
        int column = below(kTileColumns);
        int row = below(kTileRows);
        const int roll = below(10);
        if (roll < 3) {
            column = kStartColumn;
            row = 0;
        } else if (roll < 7) {
            column = kStartColumn + between(-3, 3);
            row = below(4);
        }
        click(kTileLeft + column * kTilePitch + kTilePitch / 2, kTileTop + row * kTilePitch + kTilePitch / 2);
    }

    void act()
    {
        const int roll = below(100);
        if (roll < 12) {
            walk(below(10));
        } else if (roll < 32) {
            clickTarget();
        } else if (roll < 46) {
            playRound();
        } else if (roll < 62) {
            dragWheel();
        } else if (roll < 70) {
            clickTile();
        } else if (roll < 77) {
            tap("space");
        } else if (roll < 80) {
            click(between(0, 799), between(0, 599), "right");
        } else if (roll < 83) {
            tap("escape");
        } else if (roll < 86) {
            tap(plat::kKeyNames[below(static_cast<int>(std::size(plat::kKeyNames)))]);
        } else if (roll < 90) {
            click(between(0, 799), between(0, 599));
        } else if (roll < 92) {
            add(frame_, "deactivate");
            wait(between(2, 200));
            add(frame_, "activate");
            wait(1);
        } else {
            // Hands off: the gems fall and a game may be lost.
            wait(between(20, 300));
        }
        wait(between(2, 30));
    }

    const PlayerSettings& settings_;
    const std::vector<Target>& targets_;
    std::mt19937 random_;
    int totalWeight_ = 0;
    int frame_ = 0;
    bool tourFirstOptions_ = true;
    int x_ = 0;
    int y_ = 0;
    std::vector<std::pair<int, std::string>> steps_;
};

}  // namespace

std::string writeScript(const PlayerSettings& settings, const std::vector<Target>& targets)
{
    return Player(settings, targets).run();
}

}  // namespace soak
