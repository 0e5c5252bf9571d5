#include "support/PuzzlePlanner.h"

#include <algorithm>
#include <array>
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

constexpr std::size_t kOuter = 0;
constexpr std::size_t kMiddle = 1;
constexpr std::size_t kInner = 2;
// The skull looks for columns of three every 18 degrees.
constexpr int kColumnStep = 18;
constexpr int kColumns = 360 / kColumnStep;

// The board as the planner plays it out: the gems of the wheels by hole
// (null a free hole) and a rotation index per ring. The gems are the game's
// own, weighed by its own rules (matching, runs, columns) and never
// changed: the model only moves the pointers between its holes.
struct Rings {
    std::array<const Wheel*, 3> wheels{};
    std::array<std::vector<Gem*>, 3> holes;
    std::array<int, 3> rotation{};

    explicit Rings(const std::array<const Wheel*, 3>& rings) : wheels(rings)
    {
        for (std::size_t ring = 0; ring < 3; ++ring) {
            for (unsigned h = 0; h < wheels[ring]->getHoleCount(); ++h) holes[ring].push_back(wheels[ring]->gemIn(h));
            rotation[ring] = wheels[ring]->getRotationIndex();
        }
    }
    int count(std::size_t ring) const { return static_cast<int>(holes[ring].size()); }
    // The hole of a ring at a screen angle that is a multiple of its step,
    // with the ring turned by turn (its own rotation by default).
    Gem*& at(std::size_t ring, int angle, int turn) { return holes[ring][wheels[ring]->holeIndexAt(angle, turn)]; }
    Gem* at(std::size_t ring, int angle, int turn) const { return holes[ring][wheels[ring]->holeIndexAt(angle, turn)]; }
    Gem*& at(std::size_t ring, int angle) { return at(ring, angle, rotation[ring]); }
    // As Wheel::holeAngle, with the ring turned by its rotation here.
    int angleOf(std::size_t ring, unsigned hole) const
    {
        const int turned = static_cast<int>(hole) + rotation[ring];
        return static_cast<int>(normaliseAngle(static_cast<float>(turned * wheels[ring]->getStep())));
    }
    int gemsIn(std::size_t ring) const
    {
        return count(ring) - static_cast<int>(std::count(holes[ring].begin(), holes[ring].end(), nullptr));
    }
    int gemCount() const { return gemsIn(kOuter) + gemsIn(kMiddle) + gemsIn(kInner); }
};

// Two gems that could stand in one run; a free hole meets nothing.
bool meets(const Gem* a, const Gem* b) { return a != nullptr && a->matches(b); }
bool isBomb(const Gem* g) { return g != nullptr && g->getKind() == Gem::BOMB; }
int wrap(int value, int count) { return (value % count + count) % count; }

// The runs along one ring burst, holes from 0 up as the wheel looks for
// them; the number of gems gone.
int burstRuns(std::vector<Gem*>& ring)
{
    int gone = 0;
    for (unsigned j = 0; j < ring.size(); ++j) {
        RingRun run;
        if (!findRun(ring, j, run)) continue;
        for (unsigned h : run.holes) ring[h] = nullptr;
        gone += static_cast<int>(run.holes.size());
    }
    return gone;
}

// One tick as the Level runs it: the rings settle inner first (gems move
// one ring inward into a free hole at their angle, then the ring's runs
// burst), then the columns of three that match burst. The Level's own tick
// works on the live wheels, with their sprites, sounds and triggers; the
// planner plays out dozens of boards a move. The gems gone; moved tells
// whether any moved.
int tick(Rings& b, bool& moved)
{
    moved = false;
    int gone = burstRuns(b.holes[kInner]);
    for (std::size_t ring : {kMiddle, kOuter}) {
        std::vector<Gem*>& here = b.holes[ring];
        for (unsigned h = 0; h < here.size(); ++h) {
            if (here[h] == nullptr) continue;
            const int angle = b.angleOf(ring, h);
            if (angle % b.wheels[ring + 1]->getStep() != 0) continue;
            Gem*& below = b.at(ring + 1, angle);
            if (below != nullptr) continue;
            below = here[h];
            here[h] = nullptr;
            moved = true;
        }
        gone += burstRuns(here);
    }
    for (int angle = 0; angle < 360; angle += kColumnStep) {
        Gem*& o = b.at(kOuter, angle);
        Gem*& m = b.at(kMiddle, angle);
        Gem*& i = b.at(kInner, angle);
        if (columnMatches(o, m, i)) {
            o = m = i = nullptr;
            gone += 3;
        }
    }
    return gone;
}

int settle(Rings& b)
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
int pairs(const Rings& b)
{
    int n = 0;
    for (const std::vector<Gem*>& ring : b.holes)
        for (std::size_t h = 0; h < ring.size(); ++h) n += meets(ring[h], ring[(h + 1) % ring.size()]) ? 1 : 0;
    return n;
}

constexpr long long kNoMove = -(1LL << 60);

struct Move {
    std::array<int, 3> rotation{};
    bool drop = false;
    long long value = 0;
};

int turnsOf(const Rings& b, const Move& m)
{
    int n = 0;
    for (std::size_t r = 0; r < 3; ++r) n += m.rotation[r] != b.rotation[r] ? 1 : 0;
    return n;
}

// The gem at each column angle of a ring, for every turn of it.
using Columns = std::vector<std::array<Gem*, kColumns>>;
Columns columnsByTurn(const Rings& b, std::size_t ring)
{
    Columns out(b.holes[ring].size());
    for (std::size_t turn = 0; turn < out.size(); ++turn)
        for (std::size_t k = 0; k < kColumns; ++k)
            out[turn][k] = b.at(ring, static_cast<int>(k) * kColumnStep, static_cast<int>(turn));
    return out;
}

// Every turn of the wheels, with and without the next gem dropped, weighed
// roughly; the best few weighed again on the whole model. The rough weights
// (what a dropped gem would burst with, the pairs left for later gems) are
// the planner's own guesses, not rules of the game.
Move bestMove(const Rings& now, Gem* next, bool held)
{
    std::vector<Move> moves;
    // A gem that waits above the wheel goes into the first free hole that
    // passes the top, either way round.
    std::vector<int> outerTurns;
    if (held) {
        for (int dir : {1, -1}) {
            for (int d = 1; d < now.count(kOuter); ++d) {
                const int r = wrap(now.rotation[kOuter] + dir * d, now.count(kOuter));
                if (now.at(kOuter, 0, r) == nullptr) {
                    outerTurns.push_back(r);
                    break;
                }
            }
        }
        outerTurns.push_back(now.rotation[kOuter]);
    } else {
        for (int r = 0; r < now.count(kOuter); ++r) outerTurns.push_back(r);
    }
    const Columns columns[3] = {columnsByTurn(now, kOuter), columnsByTurn(now, kMiddle), columnsByTurn(now, kInner)};
    moves.reserve(outerTurns.size() * columns[kMiddle].size() * columns[kInner].size() * 2);
    for (int ro : outerTurns) {
        for (int rm = 0; rm < now.count(kMiddle); ++rm) {
            for (int ri = 0; ri < now.count(kInner); ++ri) {
                const std::array<int, 3> rotation = {ro, rm, ri};
                const auto cell = [&](std::size_t ring, std::size_t k) { return columns[ring][rotation[ring]][k]; };
                int matching = 0;
                for (std::size_t k = 0; k < kColumns; ++k)
                    matching += columnMatches(cell(kOuter, k), cell(kMiddle, k), cell(kInner, k)) ? 1 : 0;
                Move turn;
                turn.rotation = rotation;
                turn.value = 300LL * matching - turnsOf(now, turn);
                if (matching > 0) moves.push_back(turn);
                // Dropped: where it comes to rest, and what it meets there.
                if (cell(kOuter, 0) != nullptr) continue;
                std::size_t ring = kOuter;
                while (ring < kInner && cell(ring + 1, 0) == nullptr) ++ring;
                const std::vector<Gem*>& line = now.holes[ring];
                const int n = now.count(ring);
                const int h = now.wheels[ring]->holeIndexAt(0, rotation[ring]);
                const auto beside = [&](int d) { return line[static_cast<std::size_t>(wrap(h + d, n))]; };
                int meeting = 0;
                for (int d : {-2, -1, 1, 2}) meeting += meets(next, beside(d)) ? 1 : 0;
                // The gems beside it on both sides that it would burst with.
                int run = 1;
                for (int d = 1; d < n && (isBomb(next) ? beside(-d) != nullptr : meets(next, beside(-d))); ++d) ++run;
                for (int d = 1; d < n && (isBomb(next) ? beside(d) != nullptr : meets(next, beside(d))); ++d) ++run;
                Move drop = turn;
                drop.drop = true;
                drop.value = 300LL * matching + 100LL * (run >= 3 ? run : 0) + 10LL * meeting - turnsOf(now, drop);
                moves.push_back(drop);
            }
        }
    }
    std::sort(moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.value > b.value; });
    if (moves.size() > 60) moves.resize(60);
    for (Move& m : moves) {
        Rings b = now;
        b.rotation = m.rotation;
        if (m.drop) b.at(kOuter, 0) = next;
        const int gone = settle(b);
        // A full inner ring empties only by columns: keep room there.
        const long long inner = b.gemsIn(kInner);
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
        Gem* falling = level()->getFallingGem();
        const bool held = falling != nullptr;
        Gem* next = held ? falling : level()->queue().empty() ? nullptr : level()->queue().front();
        const Move m = bestMove(Rings({wheel(kOuter), wheel(kMiddle), wheel(kInner)}), next, held);
        if (m.value == kNoMove) {
            why = "no move is left";
            return false;
        }
        for (std::size_t ring : {kMiddle, kInner, kOuter}) {
            const int r = static_cast<int>(ring);
            // As far as a quarter turn a pointer move.
            if (!turnRing(r, m.rotation[ring], 80 / wheel(r)->getStep())) {
                why = "ring " + std::to_string(ring) + " did not turn to " + std::to_string(m.rotation[ring]);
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
