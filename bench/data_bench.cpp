// The resource walk over the game's whole data tree (build/data), headless:
// every picture, sample, music stream, animation, font, style and screen file
// of the seven folders, as the game's start-up reads them.
#include <benchmark/benchmark.h>

#include <string>

#include "KAppTools.h"
#include "engine/core/Singleton.h"
#include "engine/resources/ResourceManager.h"
#include "game/core/DataFolders.h"
#include "support_bench.h"

namespace {

using namespace vorl;

void WalkOfTheWholeDataTree(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::HeadlessEngine run(VORL_BENCH_BUILD_DIR);
            state.ResumeTiming();
            ResourceManager* resources = Singleton<ResourceManager>::instance();
            headless::loadGameData();
            resources->load(KAppTools::makeFilePath(kMazeFolder), false);
            benchmark::DoNotOptimize(resources->get("big_wheel.tga"));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(WalkOfTheWholeDataTree)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
