// Cost of one trigger pass with many live triggers (a large explosion with
// its coins and effects), each with a small body of its own.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Singleton.h"
#include "engine/triggers/Trigger.h"
#include "engine/triggers/TriggerManager.h"

namespace {

using vorl::Singleton;
using vorl::Trigger;
using vorl::TriggerManager;

std::uint64_t updates = 0;

class Busy : public Trigger {
public:
    Busy() : Trigger(0, Trigger::kNoEnd) {}
    void update(std::uint32_t now) override { updates += now & 1u; }
};

void TriggerPass(benchmark::State& state)
{
    Singleton<TriggerManager>::create();
    TriggerManager* manager = Singleton<TriggerManager>::instance();
    manager->init();
    for (int i = 0; i < state.range(0); ++i) manager->addTrigger(new Busy());
    std::uint32_t now = 0;
    for (auto _ : state) {
        manager->update(++now);
        benchmark::DoNotOptimize(updates);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Singleton<TriggerManager>::destroy();
}
BENCHMARK(TriggerPass)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
