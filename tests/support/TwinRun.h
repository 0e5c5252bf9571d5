#pragma once
// A script for the real program written while the same game plays it in
// this process. Every step goes into the script and is applied here at the
// same frame, and the game here runs the frames in between; the program
// starts from the same seed on the same fake clock, so what it will show at
// a frame can be read from the game in process first: which gem falls next,
// where a coin flies, how far a wheel has turned. A planner looks at the
// board here and chooses the next drags and drops from what it sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "support/PlayPlans.h"
#include "support/ProgramRun.h"

namespace vorl::testkit {

class TwinRun : public GameTest {
protected:
    void SetUp() override;

    // The script so far ("clock fake" at frame 0 first).
    const Script& script() const { return script_; }
    // The frame the next step lands in: the frames run here so far, the
    // start-up's first included, as the program counts them.
    int frameNumber() const;

    // A script step at the current frame, applied here too ("mouse X Y",
    // "press left", "release left", "key down NAME", "key up NAME"; others,
    // such as "screenshot FILE", only go into the script).
    void step(const std::string& command);
    // Runs frames here; the next steps land after them.
    void run(int frames);
    // Frames until done() holds, at most limit; false when it never did.
    template <class F>
    bool runUntil(F done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            run(1);
        }
        return done();
    }
    // The pointer moved there (whole pixels, truncated), no button changed.
    void mouse(const Vector2& at);
    // As Script::click and Script::tap, here and in the script.
    void click(int x, int y);
    void click(const Vector2& at) { click(static_cast<int>(at.x), static_cast<int>(at.y)); }
    void tap(const std::string& key);
    void screenshot(const std::string& file) { step("screenshot " + file); }

    // Presses on the ring's grab band straight above the centre and drags
    // it round the short way until its rotation index is target, a hole a
    // pointer move (or as many as holesPerMove, up to a quarter turn); then
    // releases. False when the ring did not get there.
    bool turnRing(int ring, int target, int holesPerMove = 1);
    // The rotation index that brings a hole of the ring to the top.
    int indexWithHoleOnTop(int ring, unsigned hole);

    // Play as a player would: waits for the next falling gem (false when
    // none comes), and drops it fast and waits until it has come to rest.
    bool awaitFallingGem(int limit = 600);
    bool dropFastAndSettle();
    // The gem that falls next: the falling one, else the one the slide
    // brings (the front of the queue).
    Gem* nextGem();
    // Turns the inner ring so that its hole is at the top, the middle ring
    // so that a free hole is there too, and drops the next gem fast: it
    // comes to rest in that inner hole. False when a turn failed or the
    // gem did not come.
    bool dropIntoInnerHole(unsigned hole);
    // Drops the next gem fast without turning anything.
    bool dropStraight();

    // The inner hole a gem does best in: one where it completes a run
    // (three rather than more), else beside a gem it matches, else one with
    // free holes round it; the fewest holes to turn between equals. Holes
    // marked in keepOut are not chosen; -1 when no hole is free.
    int bestInnerHole(const Gem* gem, const std::vector<bool>& keepOut);
    // The run the gem would complete in that inner hole (empty for none).
    std::vector<unsigned> runWith(const Gem* gem, unsigned hole);

private:
    Script script_;
};

}  // namespace vorl::testkit
