// Cost of frames of the engine, headless on a fake clock (the frame cap does
// not wait).
#include <benchmark/benchmark.h>

#include "Headless.h"
#include "KAppTools.h"
#include "engine/core/Engine.h"
#include "engine/core/Singleton.h"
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

}  // namespace
