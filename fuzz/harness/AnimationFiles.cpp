// Animation files: read at once by the walk; then each animation played by
// an animated sprite the way tiles, gems and images play theirs.
#include <algorithm>
#include <memory>

#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"
#include "engine/sprites/AnimatedSprite.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationManager.h"
#include "fuzz/harness/Harnesses.h"

namespace vorl::fuzz {

namespace {

// Enough to pass every end of a sequence in each mode, not so many that a
// file of thousands of sequences makes one input slow.
constexpr std::size_t kMostSequences = 64;
constexpr unsigned kMostSteps = 64;

void playAll(FuzzEngine& engine, Outcome& outcome)
{
    std::size_t played = 0;
    for (const auto& entry : Singleton<AnimationManager>::instance()->animations()) {
        auto sprite = std::make_unique<AnimatedSprite>(entry.first, 10, Vector2(120.0f, 90.0f));
        try {
            sprite->init();
        } catch (const Exception& e) {
            // No "idle": whatever makes a sprite of it stops with this
            // message, as the game does at start-up.
            outcome.message = e.getMessage();
            continue;
        }
        for (const std::string& name : entry.second->getSequenceNames()) {
            if (played++ == kMostSequences) return;
            for (const bool forward : {true, false}) {
                for (int mode = 0; mode <= 4; ++mode) {
                    sprite->setSequence(name, forward, mode);
                    if (forward && mode == 0) {
                        // Drawn once, and advanced by the clock.
                        sprite->draw();
                        engine.frames(1);
                    }
                    const unsigned steps = std::min(2 * static_cast<unsigned>(sprite->getFrameCount()) + 2, kMostSteps);
                    for (unsigned i = 0; i < steps; ++i) {
                        sprite->nextFrame();
                        sprite->isPlaying();
                        sprite->getSequenceName();
                    }
                }
            }
        }
    }
}

}  // namespace

Outcome animationFile(const std::uint8_t* data, std::size_t size)
{
    FuzzEngine& engine = FuzzEngine::get();
    engine.useShipped(0);
    engine.writeInput("fuzz.anim.xml", data, size);
    Outcome outcome = engine.load([&] { engine.walkInput(); });
    engine.play(outcome, [&] { playAll(engine, outcome); });
    engine.clearAnimations();
    engine.checkRestored(0);
    return outcome;
}

}  // namespace vorl::fuzz
