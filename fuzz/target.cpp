// The libFuzzer entry of one harness, chosen at build time by
// VORL_FUZZ_HARNESS (see harness/Harnesses.h).
#include <cstdio>
#include <cstdlib>

#include "fuzz/harness/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const vorl::fuzz::Harness harness = vorl::fuzz::harnessNamed(VORL_FUZZ_HARNESS);
    const vorl::fuzz::Outcome outcome = harness(data, size);
    if (!outcome.playFailure.empty()) {
        // Loaded without complaint, then the engine threw in the middle of
        // play: the game would end there.
        std::fprintf(stderr, "fuzz harness: the engine threw after a clean load: %s\n", outcome.playFailure.c_str());
        std::abort();
    }
    return outcome.rejected ? -1 : 0;
}
