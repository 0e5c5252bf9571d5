// Cost of the input manager's frame: a quiet poll against one with 5 changes
// and 20 bindings (string building and binding matching), headless on a fake
// clock.
#include <benchmark/benchmark.h>

#include <string>

#include "Headless.h"
#include "engine/core/Singleton.h"
#include "engine/input/InputManager.h"
#include "support_bench.h"

namespace {

void bindTwenty(vorl::InputManager* input)
{
    const char* actions[] = {"down", "up", "press", "double", "long"};
    for (int i = 0; i < 15; ++i) {
        const std::string key(1, static_cast<char>('a' + i % 8));
        input->bind("keyb0." + key + "." + actions[i % 5], "single" + std::to_string(i), "");
    }
    input->bind("keyb0.a.down&keyb0.b.down", "pair-down", "");
    input->bind("keyb0.c.up&keyb0.d.up&keyb0.e.up", "three-up", "");
    input->bind("keyb0.lcontrol.down&keyb0.s.down", "save", "");
    input->bind("mouse0.+x&mouse0.b0.long", "drag", "");
    input->bind("joy0.b3.press", "pad", "");
}

void QuietInputFrame(benchmark::State& state)
{
    vorl::bench::HeadlessEngine run;
    vorl::InputManager* input = vorl::Singleton<vorl::InputManager>::instance();
    bindTwenty(input);
    plat::test::releaseAllInput();
    for (auto _ : state) input->update();
}
BENCHMARK(QuietInputFrame)->Unit(benchmark::kMicrosecond);

// Keys a to e change in every frame (all down, then all up), so every frame
// has five events, their strings and a look-up per binding string.
void InputFrameFiveChangesTwentyBindings(benchmark::State& state)
{
    vorl::bench::HeadlessEngine run;
    vorl::InputManager* input = vorl::Singleton<vorl::InputManager>::instance();
    bindTwenty(input);
    bool down = false;
    for (auto _ : state) {
        down = !down;
        for (int key = 25; key < 30; ++key) plat::test::setKey(key, down);
        input->update();
    }
}
BENCHMARK(InputFrameFiveChangesTwentyBindings)->Unit(benchmark::kMicrosecond);

}  // namespace
