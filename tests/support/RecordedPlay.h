#pragma once
// Play on the game in process whose every input is also written into a
// script, as a step of the frame it takes effect in: the real program,
// started with the same data and configuration and run by that script (its
// first step "0 clock fake"), then goes the same way frame by frame.
#include <string>

#include "engine/core/Geometry.h"
#include "support/ProgramRun.h"

namespace vorl::testkit {

class RecordedPlay {
public:
    // Starts the script on the fake clock.
    explicit RecordedPlay(Script& script);

    void mouse(int x, int y);
    void mouse(const Vector2& at) { mouse(static_cast<int>(at.x), static_cast<int>(at.y)); }
    void left(bool down);
    void key(const std::string& name, bool down);
    // Taken by the program only.
    void screenshot(const std::string& file);

    // Frames of the game in process.
    void frames(int n);
    template <class F>
    bool framesUntil(F done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // As Script::click and Script::tap.
    void click(const Vector2& at);
    void tap(const std::string& name);

    // The frame the next input goes to.
    int frame() const;

private:
    Script& script_;
};

}  // namespace vorl::testkit
