#include "support/PuzzlePlanner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"
#include "game/modes/GameLogic.h"

namespace vorl::testkit {

int BoardModel::gemCount() const
{
    int n = 0;
    for (const std::string& ring : holes)
        n += static_cast<int>(std::count_if(ring.begin(), ring.end(), [](char c) { return c != '.'; }));
    return n;
}

namespace {

constexpr int kHoles[3] = {40, 20, 20};
constexpr int kStep[3] = {9, 18, 18};
constexpr int kOuter = 0;
constexpr int kMiddle = 1;
constexpr int kInner = 2;

// The pairing rules of the gems.
bool matches(char a, char b)
{
    if (a == '.' || b == '.') return false;
    if (a == 'B' || b == 'B') return true;
    if (a == 'S' || a == 'X' || b == 'S' || b == 'X') return false;
    return a == 'R' || b == 'R' || a == b;
}

char combine(char p, char next)
{
    if (p == 'B' || next == 'B') return 'B';
    return p == 'R' ? next : p;
}

int wrap(int value, int count) { return (value % count + count) % count; }

// The hole of a ring at a screen angle that is a multiple of its step.
int holeAt(const BoardModel& b, int ring, int angle)
{
    return wrap(angle / kStep[ring] - b.rotation[static_cast<std::size_t>(ring)], kHoles[ring]);
}

int angleOf(const BoardModel& b, int ring, int hole)
{
    return wrap((hole + b.rotation[static_cast<std::size_t>(ring)]) * kStep[ring], 360);
}

// The runs along one ring burst, holes from 0 up as the wheel looks for
// them; the number of gems gone.
int burstRuns(std::string& ring)
{
    const int n = static_cast<int>(ring.size());
    int gone = 0;
    for (int j = 0; j < n; ++j) {
        if (ring[static_cast<std::size_t>(j)] == '.') continue;
        const auto at = [&](int h) -> char& { return ring[static_cast<std::size_t>(wrap(h, n))]; };
        std::vector<int> run;
        if (at(j) == 'B' || (at(j + 1) == 'B' && matches(at(j), at(j + 1)))) {
            const int bomb = at(j) == 'B' ? j : j + 1;
            run.push_back(bomb);
            for (int k = 1; k < n && at(bomb + k) != '.'; ++k) run.push_back(bomb + k);
            for (int k = 1; k < n && at(bomb - k) != '.' && static_cast<int>(run.size()) < n; ++k) {
                if (std::find(run.begin(), run.end(), wrap(bomb - k, n)) != run.end()) break;
                run.push_back(bomb - k);
            }
        } else {
            char p = at(j);
            if (!matches(p, at(j + 1))) continue;
            p = combine(p, at(j + 1));
            if (!matches(p, at(j + 2))) continue;
            p = combine(p, at(j + 2));
            run = {j, j + 1, j + 2};
            for (int k = j + 3; static_cast<int>(run.size()) < n && matches(p, at(k)); ++k) {
                run.push_back(k);
                p = combine(p, at(k));
            }
            for (int k = j - 1; static_cast<int>(run.size()) < n && matches(p, at(k)); --k) {
                if (std::find(run.begin(), run.end(), wrap(k, n)) != run.end()) break;
                run.push_back(k);
            }
        }
        for (int h : run) at(h) = '.';
        gone += static_cast<int>(run.size());
    }
    return gone;
}

bool columnMatches(char outer, char middle, char inner)
{
    return outer != '.' && matches(outer, middle) && matches(combine(outer, middle), inner);
}

// One tick: the rings settle inner first (gems move one ring inward into a
// free hole at their angle, then the ring's runs burst), then the columns
// of three that match burst. The gems gone; moved tells whether any moved.
int tick(BoardModel& b, bool& moved)
{
    moved = false;
    int gone = burstRuns(b.holes[kInner]);
    for (int ring : {kMiddle, kOuter}) {
        std::string& here = b.holes[static_cast<std::size_t>(ring)];
        std::string& inside = b.holes[static_cast<std::size_t>(ring + 1)];
        for (int h = 0; h < kHoles[ring]; ++h) {
            if (here[static_cast<std::size_t>(h)] == '.') continue;
            const int angle = angleOf(b, ring, h);
            if (angle % kStep[ring + 1] != 0) continue;
            const int below = holeAt(b, ring + 1, angle);
            if (inside[static_cast<std::size_t>(below)] != '.') continue;
            inside[static_cast<std::size_t>(below)] = here[static_cast<std::size_t>(h)];
            here[static_cast<std::size_t>(h)] = '.';
            moved = true;
        }
        gone += burstRuns(here);
    }
    for (int angle = 0; angle < 360; angle += 18) {
        char& o = b.holes[kOuter][static_cast<std::size_t>(holeAt(b, kOuter, angle))];
        char& m = b.holes[kMiddle][static_cast<std::size_t>(holeAt(b, kMiddle, angle))];
        char& i = b.holes[kInner][static_cast<std::size_t>(holeAt(b, kInner, angle))];
        if (columnMatches(o, m, i)) {
            o = m = i = '.';
            gone += 3;
        }
    }
    return gone;
}

int settle(BoardModel& b)
{
    int gone = 0;
    for (int i = 0; i < 12; ++i) {
        bool moved = false;
        const int now = tick(b, moved);
        gone += now;
        if (!moved && now == 0) break;
    }
    return gone;
}

// Neighbours along the rings that pair up: what later gems can finish.
int pairs(const BoardModel& b)
{
    int n = 0;
    for (const std::string& ring : b.holes)
        for (std::size_t h = 0; h < ring.size(); ++h) n += matches(ring[h], ring[(h + 1) % ring.size()]) ? 1 : 0;
    return n;
}

constexpr long long kNoMove = -(1LL << 60);

struct Move {
    std::array<int, 3> rotation{};
    bool drop = false;
    long long value = 0;
};

int turnsOf(const BoardModel& b, const Move& m)
{
    int n = 0;
    for (std::size_t r = 0; r < 3; ++r) n += m.rotation[r] != b.rotation[r] ? 1 : 0;
    return n;
}

// Every turn of the wheels, with and without the next gem dropped, weighed
// roughly; the best few weighed again on the whole model.
Move bestMove(const BoardModel& now, char next, bool held)
{
    std::vector<Move> moves;
    // A gem that waits above the wheel goes into the first free hole that
    // passes the top, either way round.
    std::vector<int> outerTurns;
    if (held) {
        for (int dir : {1, -1}) {
            for (int d = 1; d < kHoles[kOuter]; ++d) {
                const int r = wrap(now.rotation[kOuter] + dir * d, kHoles[kOuter]);
                if (now.holes[kOuter][static_cast<std::size_t>(wrap(-r, kHoles[kOuter]))] == '.') {
                    outerTurns.push_back(r);
                    break;
                }
            }
        }
        outerTurns.push_back(now.rotation[kOuter]);
    } else {
        for (int r = 0; r < kHoles[kOuter]; ++r) outerTurns.push_back(r);
    }
    moves.reserve(outerTurns.size() * kHoles[kMiddle] * kHoles[kInner] * 2);
    for (int ro : outerTurns) {
        for (int rm = 0; rm < kHoles[kMiddle]; ++rm) {
            for (int ri = 0; ri < kHoles[kInner]; ++ri) {
                const std::array<int, 3> rotation = {ro, rm, ri};
                const auto cell = [&](int ring, int angle) {
                    const std::string& holes = now.holes[static_cast<std::size_t>(ring)];
                    return holes[static_cast<std::size_t>(
                        wrap(angle / kStep[ring] - rotation[static_cast<std::size_t>(ring)], kHoles[ring]))];
                };
                int columns = 0;
                for (int angle = 0; angle < 360; angle += 18)
                    columns += columnMatches(cell(kOuter, angle), cell(kMiddle, angle), cell(kInner, angle)) ? 1 : 0;
                Move turn;
                turn.rotation = rotation;
                turn.value = 300LL * columns - turnsOf(now, turn);
                if (columns > 0) moves.push_back(turn);
                // Dropped: where it comes to rest, and what it meets there.
                if (cell(kOuter, 0) != '.') continue;
                int ring = kOuter;
                while (ring < kInner && cell(ring + 1, 0) == '.') ++ring;
                const std::string& line = now.holes[static_cast<std::size_t>(ring)];
                const int n = static_cast<int>(line.size());
                const int h = wrap(-rotation[static_cast<std::size_t>(ring)], n);
                const auto beside = [&](int d) { return line[static_cast<std::size_t>(wrap(h + d, n))]; };
                int meets = 0;
                for (int d : {-2, -1, 1, 2}) meets += matches(next, beside(d)) ? 1 : 0;
                // The gems beside it on both sides that it would burst with.
                int run = 1;
                for (int d = 1; d < n && (next == 'B' ? beside(-d) != '.' : matches(next, beside(-d))); ++d) ++run;
                for (int d = 1; d < n && (next == 'B' ? beside(d) != '.' : matches(next, beside(d))); ++d) ++run;
                Move drop = turn;
                drop.drop = true;
                drop.value = 300LL * columns + 100LL * (run >= 3 ? run : 0) + 10LL * meets - turnsOf(now, drop);
                moves.push_back(drop);
            }
        }
    }
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.value > b.value; });
    if (moves.size() > 60) moves.resize(60);
    for (Move& m : moves) {
        BoardModel b = now;
        b.rotation = m.rotation;
        if (m.drop) b.holes[kOuter][static_cast<std::size_t>(holeAt(b, kOuter, 0))] = next;
        const int gone = settle(b);
        // A full inner ring empties only by columns: keep room there.
        const long long inner =
            std::count_if(b.holes[kInner].begin(), b.holes[kInner].end(), [](char c) { return c != '.'; });
        m.value = 1000LL * (gone - (m.drop ? 1 : 0)) + 100LL * pairs(b) - 40LL * inner - turnsOf(now, m);
        if (b.gemCount() == 0) m.value += 1000000LL;
    }
    std::stable_sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.value > b.value; });
    return moves.empty() ? Move{now.rotation, false, kNoMove} : moves.front();
}

}  // namespace

BoardModel PuzzleTwin::boardNow()
{
    BoardModel b;
    for (int ring = 0; ring < 3; ++ring) {
        b.holes[static_cast<std::size_t>(ring)] = ringCodes(ring);
        b.rotation[static_cast<std::size_t>(ring)] = wheel(ring)->getRotationIndex();
    }
    return b;
}

bool PuzzleTwin::ended() { return mode() == nullptr || level() == nullptr || level()->hasEnded(); }

bool PuzzleTwin::waitUntilQuiet(int limit)
{
    int still = 0;
    BoardModel last = boardNow();
    float lastFall = -1.0f;
    return runUntil(
        [&] {
            if (ended()) return true;
            const BoardModel b = boardNow();
            const Gem* falling = level()->getFallingGem();
            const float fall = falling != nullptr ? falling->getRect().top : -1.0f;
            const bool calm = b.holes == last.holes && b.rotation == last.rotation &&
                              level()->getRunningSlide() == nullptr && fall == lastFall;
            last = b;
            lastFall = fall;
            still = calm ? still + 1 : 0;
            return still > 17;
        },
        limit);
}

bool PuzzleTwin::clearPuzzleBoard(int frameLimit, std::string& why)
{
    const int until = frameNumber() + frameLimit;
    while (frameNumber() < until) {
        if (!waitUntilQuiet(600)) {
            why = "the board never came to rest";
            return false;
        }
        if (ended()) break;
        const BoardModel b = boardNow();
        if (b.gemCount() == 0) {
            runUntil([&] { return ended(); }, 600);
            break;
        }
        const Gem* falling = level()->getFallingGem();
        const bool held = falling != nullptr;
        const char next = codeOf(held ? falling : level()->queue().empty() ? nullptr : level()->queue().front());
        const Move m = bestMove(b, next, held);
        if (m.value == kNoMove) {
            why = "no move is left";
            return false;
        }
        for (int ring : {kMiddle, kInner, kOuter}) {
            // As far as a quarter turn a pointer move.
            if (!turnRing(ring, m.rotation[static_cast<std::size_t>(ring)], 80 / kStep[ring])) {
                why = "ring " + std::to_string(ring) + " did not turn to " +
                      std::to_string(m.rotation[static_cast<std::size_t>(ring)]);
                return false;
            }
        }
        if (m.drop && !held) tap("space");
    }
    if (!ended() || boardNow().gemCount() != 0) {
        why = "the board still holds " + std::to_string(boardNow().gemCount()) + " gems";
        return false;
    }
    return true;
}

}  // namespace vorl::testkit
