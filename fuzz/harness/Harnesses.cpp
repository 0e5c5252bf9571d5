/*
 * Finds a harness function by its name, in a table fixed at compile time.
 */
#include "fuzz/harness/Harnesses.h"

namespace vorl::fuzz {

Harness harnessNamed(const std::string& name)
{
    static const struct {
        const char* name;
        Harness harness;
    } harnesses[] = {
        {"screen", screenFile},       {"style", styleFile},    {"font", fontFile},
        {"animation", animationFile}, {"script", inputScript}, {"config", configurationRecord},
        {"maze", mazeFile},
    };
    // The std::string operand makes this compare characters, not pointers; case counts, so "Maze"
    // does not find "maze".
    for (const auto& h : harnesses)
        if (name == h.name) return h.harness;
    return nullptr;
}

}  // namespace vorl::fuzz
