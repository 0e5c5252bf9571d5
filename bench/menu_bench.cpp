// The menus' costs: how long the program takes from its start to the main
// menu on screen, and what a frame of the menus costs.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "game/Game.h"
#include "game/core/Screens.h"
#include "support_bench.h"

extern char** environ;

namespace {

using vorl::Singleton;
using Clock = std::chrono::steady_clock;

// The whole program, headless on the real clock, from its start until it has
// drawn its first frame of the main menu and closed again (the script closes
// the window in that frame, so the run's end is its shutdown).
void StartToMainMenuAndExit(benchmark::State& state)
{
    vorl::bench::GameFolder folder;
    const std::string script = folder.path() + "/script.txt";
    std::ofstream(script) << "0 close\n";
    const std::string program = std::string(VORL_BENCH_BUILD_DIR) + "/wendrath";
    std::vector<std::string> env = {"VORL_PROGRAM_DIR=" + folder.path(),
                                    "VORL_SCRIPT=" + script,
                                    "HOME=" + folder.path(),
                                    "XDG_DATA_HOME=" + folder.path() + "/xdg",
                                    "SDL_VIDEODRIVER=dummy",
                                    "SDL_RENDER_DRIVER=software",
                                    "SDL_AUDIODRIVER=dummy"};
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string name = program;
    char* argv[] = {name.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
}
BENCHMARK(StartToMainMenuAndExit)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same start in process, split: Game::init with everything it loads, the
// first frame (the main menu drawn), and the shutdown.
void StartToMainMenuInProcess(benchmark::State& state)
{
    vorl::bench::GameFolder folder;
    double init = 0.0, first = 0.0, shutdown = 0.0;
    for (auto _ : state) {
        folder.configure();
        plat::test::useRealClock();
        const auto t0 = Clock::now();
        Singleton<Game>::create();
        Singleton<Game>::instance()->init();
        const auto t1 = Clock::now();
        Singleton<Game>::instance()->frame();
        const auto t2 = Clock::now();
        Singleton<Game>::destroy();
        const auto t3 = Clock::now();
        plat::test::reset();
        init += std::chrono::duration<double>(t1 - t0).count();
        first += std::chrono::duration<double>(t2 - t1).count();
        shutdown += std::chrono::duration<double>(t3 - t2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["init_ms"] = init / n * 1e3;
    state.counters["first_frame_ms"] = first / n * 1e3;
    state.counters["shutdown_ms"] = shutdown / n * 1e3;
}
BENCHMARK(StartToMainMenuInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the menus: the main menu and the play menu open, the pointer
// over a mode button (its explanation shown), the arrow swinging.
void PlayMenuFrame(benchmark::State& state)
{
    vorl::bench::GameFolder folder;
    folder.configure();
    Singleton<Game>::create();
    Game* game = Singleton<Game>::instance();
    game->init();
    showScreen("PlayMenu");
    plat::test::setMouse(600, 271);
    game->frame();
    plat::test::setPacing(plat::test::Pacing::Manual);
    for (auto _ : state) {
        plat::test::advance(17);
        game->frame();
    }
    Singleton<Game>::destroy();
    plat::test::reset();
}
BENCHMARK(PlayMenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
