#pragma once
// A running engine that paints real frames headless and captures them, on a
// fake clock that only the test moves, with helpers for fixture data trees.
#include <functional>
#include <string>

#include "engine/overlays/Overlay.h"
#include "support/EngineFixture.h"
#include "support/MediaFiles.h"

namespace vorl::testkit {

class SceneTest : public EngineTest {
protected:
    void SetUp() override;

    // A file below the program folder: data("data/gfx/a.png").
    std::string data(const std::string& relative) const { return dir.file(relative); }
    // The walk as the game starts it: folder like "data\\gfx\\".
    void walk(const std::string& folder);
    // Advances the fake clock, then runs one frame (update and render).
    void frameAfter(std::uint32_t milliseconds);
    std::uint32_t pixel(int x, int y) const;
    // Where failing pixel tests leave their frames.
    static std::string failureFolder();
};

// An overlay that paints by calling a function: for drawing pictures
// directly inside a frame.
class PaintOverlay : public Overlay {
public:
    explicit PaintOverlay(std::function<void()> paint, int z = 0) : Overlay(z, Rect()), paint_(std::move(paint))
    {
        init();
    }
    void render() override { paint_(); }

private:
    std::function<void()> paint_;
};

}  // namespace vorl::testkit
