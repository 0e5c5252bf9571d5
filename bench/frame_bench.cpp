// Cost of frames of the engine, headless on a fake clock (the frame cap does
// not wait), and of the frame cap's own wait on the real clock.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>

#include "Headless.h"
#include "KAppTools.h"
#include "KGameWindow.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "gui/GuiManager.h"
#include "gui/Widget.h"
#include "support_bench.h"

namespace {

void EmptyFrame(benchmark::State& state)
{
    vorl::bench::HeadlessEngine run;
    vorl::Engine* engine = vorl::Singleton<vorl::Engine>::instance();
    for (auto _ : state) {
        engine->update(engine->getTime());
        engine->render();
    }
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

// Frames at the main menu of the game's own data tree. Quiet (range 0):
// nothing moves, so the frame on the screen stays; with the pointer moving
// (range 1) every frame is drawn and shown.
void MainMenuFrame(benchmark::State& state)
{
    const bool pointerMoves = state.range(0) != 0;
    vorl::bench::HeadlessEngine run(VORL_BENCH_BUILD_DIR);
    vorl::headless::loadGameData();
    vorl::GuiManager* gui = vorl::Singleton<vorl::GuiManager>::instance();
    gui->setCursor("normal.tga", "drag.tga");
    if (vorl::WidgetHolder* menu = gui->getHolder("MainMenu")) menu->show();
    plat::test::setMouse(400, 300);
    vorl::Engine* engine = vorl::Singleton<vorl::Engine>::instance();
    int x = 400;
    for (auto _ : state) {
        if (pointerMoves) plat::test::setMouse(x = x == 400 ? 401 : 400, 300);
        plat::test::advance(16);
        engine->update(engine->getTime());
        engine->render();
    }
}
BENCHMARK(MainMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The frame cap at 60 frames a second on the real clock, frames that draw
// nothing: how late each flip returns after its deadline, and how much CPU
// the wait itself takes (a sleeping wait takes next to none).
void FrameCapWait(benchmark::State& state)
{
    const vorl::headless::ScratchFolder scratch("vorl-bench");
    const std::string& folder = scratch.path();
    plat::test::Options options;
    options.programDir = folder;
    options.appDataDir = folder;
    options.fakeClock = false;
    plat::test::configure(options);
    KAppTools::init();
    double lateUs = 0, worstUs = 0, cpuUs = 0;
    long flips = 0;
    {
        KGameWindow window;
        window.createGameWindow(800, 600, 16, true, "bench");
        window.setMaxFrameRate(60);
        window.flipBackBuffer();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            const double cpu0 = threadCpuUs();
            window.flipBackBuffer();
            cpuUs += threadCpuUs() - cpu0;
            ++flips;
            // The deadline of flip n is n periods after the first one returned.
            const double due = flips * 1e6 / 60.0;
            const double now =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const double late = now - due;
            lateUs += late;
            if (late > worstUs) worstUs = late;
        }
    }
    state.counters["late_us"] = lateUs / static_cast<double>(flips);
    state.counters["worst_late_us"] = worstUs;
    state.counters["cpu_us_per_flip"] = cpuUs / static_cast<double>(flips);
    plat::test::Options back;
    back.programDir = folder;
    back.appDataDir = folder;
    plat::test::configure(back);
}
BENCHMARK(FrameCapWait)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
