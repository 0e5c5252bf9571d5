// Costs of play, with the whole game headless on the shipped data tree: a
// frame of a full board (the game's logic and the engine's update and
// render apart), quiet frames at the main menu and in play (and what they
// allocate), one tick's settle of the three rings in several patterns, the
// frame in which a 40-gem run bursts (and what it allocates), and the start
// of a level.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/sprites/SpriteManager.h"
#include "engine/triggers/TriggerManager.h"
#include "engine/variables/Variable.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/PuzzleLayout.h"
#include "game/board/Wheel.h"
#include "game/core/GameEvents.h"
#include "game/core/Random.h"
#include "game/modes/GameLogic.h"
#include "support_bench.h"
#include "tools/headless/AllocationCounter.h"

namespace {

using vorl::Singleton;

// The Game started in a temporary program folder whose data folders are the
// build's, tips off, an Arcade game running and its clock standing still.
class HeadlessGame {
public:
    // play: an Arcade game under way; else the main menu, untouched.
    explicit HeadlessGame(bool play = true)
    {
        folder_.configure();
        gameSrand(1);
        Singleton<Game>::create();
        game()->init();
        game()->getConfig().tips = 0;
        if (!play) {
            plat::test::setPacing(plat::test::Pacing::Manual);
            return;
        }
        game()->loadLevel(Game::kArcade);
        game()->frame();
        plat::test::advance(2000);
        while (!mode()->isRunning()) game()->frame();
        plat::test::setPacing(plat::test::Pacing::Manual);
        // The falling gem stays in the chute.
        variables()->setf("fall_steps", 1.0e9f);
        while (level()->getFallingGem() == nullptr) {
            plat::test::advance(17);
            game()->frame();
        }
    }
    ~HeadlessGame()
    {
        Singleton<Game>::destroy();
        plat::test::reset();
    }
    static Game* game() { return Singleton<Game>::instance(); }
    static GameLogic* mode() { return game()->getLogic(); }
    static Level* level() { return game()->getLevel(); }
    static vorl::VariableManager* variables() { return Singleton<vorl::VariableManager>::instance(); }
    static vorl::TriggerManager* triggers() { return Singleton<vorl::TriggerManager>::instance(); }

    static Gem* gem(char code)
    {
        const std::string colours = "bgypr";
        const vorl::Vector2 at(223.0f, 9.0f);
        Gem* g = code == 'R'   ? Gem::make(Gem::RAINBOW, 0, at)
                 : code == 'B' ? Gem::make(Gem::BOMB, 0, at)
                               : Gem::make(Gem::NORMAL, static_cast<int>(colours.find(code)) + 1, at);
        g->init();
        Singleton<vorl::SpriteManager>::instance()->getGroup("Gems")->add(g);
        return g;
    }
    // Each ring from a pattern of codes repeated round it ('.' empty).
    static void fill(const std::string& outer, const std::string& middle, const std::string& inner)
    {
        const std::string* patterns[] = {&outer, &middle, &inner};
        for (int ring = 0; ring < 3; ++ring) {
            Wheel* w = level()->getWheel(ring);
            for (unsigned h = 0; h < w->getHoleCount(); ++h) {
                w->deleteGem(h);
                const char c = (*patterns[ring])[h % patterns[ring]->size()];
                if (c != '.') w->insertGem(w->holeAngle(h), gem(c));
            }
        }
    }
    // The board of a Puzzle layout: 80 gems, no run and no column.
    static void fillWithoutMatches()
    {
        gameSrand(11);
        const auto layout = makePuzzleLayout();
        for (int ring = 0; ring < 3; ++ring) {
            Wheel* w = level()->getWheel(2 - ring);
            for (unsigned h = 0; h < w->getHoleCount(); ++h) {
                w->deleteGem(h);
                Gem* g = gem('b');
                g->setColour(layout[std::size_t(puzzleLayoutIndex(ring, int(h)))].second);
                w->insertGem(w->holeAngle(h), g);
            }
        }
    }
    // Starts the explosions and coins waiting in the trigger manager (which
    // frees their gems), then drops every trigger.
    static void dropTriggers()
    {
        triggers()->update(Singleton<vorl::Engine>::instance()->getGameTimer()->getTime());
        triggers()->release();
        triggers()->init();
    }

private:
    vorl::bench::GameFolder folder_;
};

// A frame of a full board: 80 gems in the holes, 11 in the queue, the skull,
// the three rings turned, a falling gem, a drag under way.
void prepareFullBoard()
{
    HeadlessGame::fillWithoutMatches();
    for (int ring = 0; ring < 3; ++ring) {
        Wheel* w = HeadlessGame::level()->getWheel(ring);
        for (int i = 0; i < 3 * w->getStep() + 5; ++i) w->nudge(false);
    }
    // A drag of the middle ring: pressed in its band, then moved to and fro.
    plat::test::setMouse(400, 212);
    HeadlessGame::game()->frame();
    plat::test::setMouseButton(true, true);
    HeadlessGame::game()->frame();
}

void wiggle(int i) { plat::test::setMouse(400 + (i & 1 ? 3 : -3), 212); }

// The frame loop's game step (the mode's RUN with the Level's update) and
// the engine's update and render, timed apart; the iteration's time is the
// whole frame. fastFall: a tick every frame, the worst case.
void fullBoardFrame(benchmark::State& state, bool fastFall)
{
    HeadlessGame run;
    prepareFullBoard();
    vorl::Engine* engine = Singleton<vorl::Engine>::instance();
    using Clock = std::chrono::steady_clock;
    double logic = 0.0;
    double rest = 0.0;
    int i = 0;
    for (auto _ : state) {
        if (fastFall) {
            HeadlessGame::mode()->dropFast();
            HeadlessGame::variables()->setf("fall_steps", 1.0e9f);
        }
        wiggle(i++);
        const auto t0 = Clock::now();
        HeadlessGame::mode()->RUN();
        const auto t1 = Clock::now();
        engine->update(engine->getTime());
        engine->render();
        const auto t2 = Clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        logic += a;
        rest += b;
        state.SetIterationTime(a + b);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["game_us"] = logic / n * 1e6;
    state.counters["engine_us"] = rest / n * 1e6;
}

void FullBoardFrame(benchmark::State& state) { fullBoardFrame(state, false); }
BENCHMARK(FullBoardFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void FullBoardFrameFastFall(benchmark::State& state) { fullBoardFrame(state, true); }
BENCHMARK(FullBoardFrameFastFall)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Frames in which nothing happens, and what they allocate (the figure is
// allocations per frame): at the main menu after its first frames, and in
// play on a full board with no input and the falling gem held in the chute.
void quietFrames(benchmark::State& state, bool play)
{
    HeadlessGame run(play);
    if (play) HeadlessGame::fillWithoutMatches();
    for (int i = 0; i < 120; ++i) {
        plat::test::advance(17);
        HeadlessGame::game()->frame();
    }
    long allocations = 0;
    for (auto _ : state) {
        plat::test::advance(17);
        vorl::headless::startCountingAllocations();
        HeadlessGame::game()->frame();
        vorl::headless::stopCountingAllocations();
        allocations += vorl::headless::countedAllocations().all;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void QuietMenuFrame(benchmark::State& state) { quietFrames(state, false); }
BENCHMARK(QuietMenuFrame)->Unit(benchmark::kMicrosecond);

void QuietPlayFrame(benchmark::State& state) { quietFrames(state, true); }
// A fixed 100 s of play: left to run for as long as it likes, the benchmark
// reaches Arcade's level 10 at about 150 s, where the game's music changes
// (a fader that loads the next piece), which is an event, not a quiet frame.
BENCHMARK(QuietPlayFrame)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// One tick's settle of the three rings and the 20 column tests.
void SettleTick(benchmark::State& state, const std::string& outer, const std::string& middle, const std::string& inner)
{
    HeadlessGame run;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame::fill(outer, middle, inner);
        state.ResumeTiming();
        castGameEvent(EVENT_TICK);
        state.PauseTiming();
        HeadlessGame::dropTriggers();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(SettleTick, OneColourOuterRun, "y", "bgbrbg", "gpgbgp")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettleTick, AlternatingPairs, "bbgg", "rrpp", "yybb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettleTick, BombsEverywhere, "B", "B", "B")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettleTick, RainbowHeavy, "RbRg", "RrRp", "RyRb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettleTick, EmptyRings, ".", ".", ".")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SettleTick, FullWithoutMatch, "bgbgrprp", "gbrpgbrp", "rpbgrpbg")->Unit(benchmark::kMicrosecond);

// The trigger pass in which a 40-gem run bursts: 40 explosions and 39 coins
// start in one frame.
void FortyGemExplosionFrame(benchmark::State& state)
{
    HeadlessGame run;
    HeadlessGame::game()->getConfig().progress = GameConfig::kAllTipsShown;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessGame::fill("y", "bgbrbg", "gpgbgp");
        castGameEvent(EVENT_TICK);
        const std::uint32_t now = Singleton<vorl::Engine>::instance()->getGameTimer()->getTime();
        vorl::headless::startCountingAllocations();
        state.ResumeTiming();
        HeadlessGame::triggers()->update(now);
        state.PauseTiming();
        vorl::headless::stopCountingAllocations();
        allocations += vorl::headless::countedAllocations().all;
        HeadlessGame::triggers()->release();
        HeadlessGame::triggers()->init();
        state.ResumeTiming();
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FortyGemExplosionFrame)->Unit(benchmark::kMicrosecond);

// A level's start: three wheels, the skull, 500 gems made and shuffled, the
// queue filled.
void LevelInit(benchmark::State& state)
{
    HeadlessGame run;
    for (auto _ : state) {
        auto* level = new Level(0, 0);
        level->init();
        state.PauseTiming();
        delete level;
        HeadlessGame::dropTriggers();
        state.ResumeTiming();
    }
}
BENCHMARK(LevelInit)->Unit(benchmark::kMillisecond);

// The Puzzle layout alone, over many seeds, with its restarts.
void PuzzleLayout(benchmark::State& state)
{
    unsigned seed = 0;
    long restarts = 0;
    for (auto _ : state) {
        gameSrand(seed++);
        int r = 0;
        benchmark::DoNotOptimize(makePuzzleLayout(&r));
        restarts += r;
    }
    state.counters["restarts"] = benchmark::Counter(static_cast<double>(restarts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PuzzleLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
