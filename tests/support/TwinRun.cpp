#include "support/TwinRun.h"

#include <algorithm>
#include <sstream>

#include "Headless.h"
#include "Platform.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/board/Wheel.h"

namespace vorl::testkit {

void TwinRun::SetUp()
{
    GameTest::SetUp();
    if (HasFatalFailure()) return;
    // The script's first step puts the program on the fake clock from its
    // start-up on, as this process is: the two clocks read alike frame by
    // frame.
    script_.at(0).step("clock fake");
    // The program takes the screenshots: no frame here is read back, and
    // reading every one back costs more than the rest of the frame.
    plat::test::setFrameCapture(false);
}

int TwinRun::frameNumber() const { return plat::test::nextFrame(); }

void TwinRun::step(const std::string& command)
{
    script_.at(frameNumber()).step(command);
    std::istringstream in(command);
    std::string verb, a, b;
    in >> verb >> a >> b;
    if (verb == "mouse") {
        plat::test::setMouse(std::stoi(a), std::stoi(b));
    } else if (verb == "press" || verb == "release") {
        plat::test::setMouseButton(a == "left", verb == "press");
    } else if (verb == "key") {
        plat::test::setKey(plat::keyIndex(b), a == "down");
    }
}

void TwinRun::run(int frames)
{
    for (int i = 0; i < frames; ++i) frame();
}

void TwinRun::mouse(const Vector2& at)
{
    step("mouse " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(at.y)));
}

void TwinRun::click(int x, int y)
{
    mouse(Vector2(static_cast<float>(x), static_cast<float>(y)));
    run(1);
    step("press left");
    run(1);
    step("release left");
    run(8);
}

void TwinRun::tap(const std::string& key)
{
    step("key down " + key);
    run(1);
    step("key up " + key);
    run(5);
}

int TwinRun::indexWithHoleOnTop(int ring, unsigned hole)
{
    const int count = static_cast<int>(wheel(ring)->getHoleCount());
    return (count - static_cast<int>(hole)) % count;
}

bool TwinRun::turnRing(int ring, int target, int holesPerMove)
{
    Wheel* w = wheel(ring);
    const int count = static_cast<int>(w->getHoleCount());
    const int ahead = ((target - w->getRotationIndex()) % count + count) % count;
    if (ahead == 0) return true;
    const int steps = ahead <= count / 2 ? ahead : count - ahead;
    const double direction = ahead <= count / 2 ? 1.0 : -1.0;
    // A little more than the holes of a move: the degrees beyond the whole
    // holes are dropped, so each move turns the ring by that many.
    const double beyond = w->getStep() / 9.0;
    mouse(ringGrabPoint(ring, 0));
    run(1);
    step("press left");
    double angle = 0.0;
    for (int done = 0; done < steps;) {
        const int holes = std::min(std::max(holesPerMove, 1), steps - done);
        done += holes;
        angle += holes * w->getStep() + beyond;
        run(1);
        mouse(ringGrabPoint(ring, direction * angle));
    }
    run(1);
    step("release left");
    run(2);
    return w->getRotationIndex() == target;
}

bool TwinRun::awaitFallingGem(int limit)
{
    return runUntil([&] { return mode() != nullptr && level()->getFallingGem() != nullptr; }, limit);
}

bool TwinRun::dropFastAndSettle()
{
    tap("space");
    return runUntil([&] { return mode() == nullptr || level()->getFallingGem() == nullptr; }, 120);
}

Gem* TwinRun::nextGem()
{
    if (mode() == nullptr) return nullptr;
    if (level()->getFallingGem() != nullptr) return level()->getFallingGem();
    return level()->queue().empty() ? nullptr : level()->queue().front();
}

bool TwinRun::dropStraight()
{
    // Play must be under way: the slide has begun to bring the gem, or it falls.
    if (!runUntil(
            [&] {
                return mode() == nullptr || level()->getRunningSlide() != nullptr ||
                       level()->getFallingGem() != nullptr;
            },
            300))
        return false;
    Gem* gem = nextGem();
    if (gem == nullptr) return false;
    tap("space");
    // The slide hands the gem over in a tenth of a second once dropped.
    if (!runUntil([&] { return mode() == nullptr || level()->getFallingGem() == gem; }, 30)) return false;
    return runUntil([&] { return mode() == nullptr || level()->getFallingGem() != gem; }, 120);
}

bool TwinRun::dropIntoInnerHole(unsigned hole)
{
    Wheel* middle = wheel(1);
    if (middle->gemAt(0) != nullptr) {
        // The nearest free hole of the middle ring to the top.
        const int count = static_cast<int>(middle->getHoleCount());
        int best = -1;
        for (int d = 1; d <= count / 2 && best < 0; ++d) {
            for (int sign : {1, -1}) {
                const int index = ((middle->getRotationIndex() + sign * d) % count + count) % count;
                const unsigned h = static_cast<unsigned>((count - index) % count);
                if (middle->gemIn(h) == nullptr) {
                    best = index;
                    break;
                }
            }
        }
        if (best < 0 || !turnRing(1, best)) return false;
    }
    if (!turnRing(2, indexWithHoleOnTop(2, hole))) return false;
    return dropStraight();
}

std::vector<unsigned> TwinRun::runWith(const Gem* gem, unsigned hole)
{
    Wheel* inner = wheel(2);
    std::vector<Gem*> holes;
    for (unsigned h = 0; h < inner->getHoleCount(); ++h) holes.push_back(inner->gemIn(h));
    holes[hole] = const_cast<Gem*>(gem);
    for (unsigned j = 0; j < holes.size(); ++j) {
        RingRun run;
        if (holes[j] != nullptr && findRun(holes, j, run) &&
            std::find(run.holes.begin(), run.holes.end(), hole) != run.holes.end())
            return run.holes;
    }
    return {};
}

int TwinRun::bestInnerHole(const Gem* gem, const std::vector<bool>& keepOut)
{
    Wheel* inner = wheel(2);
    const int count = static_cast<int>(inner->getHoleCount());
    int best = -1;
    int bestScore = 0;
    for (unsigned h = 0; h < inner->getHoleCount(); ++h) {
        if (inner->gemIn(h) != nullptr || (h < keepOut.size() && keepOut[h])) continue;
        const Gem* before = inner->gemIn(inner->prevHole(h));
        const Gem* after = inner->gemIn(inner->nextHole(h));
        int score = 0;
        const std::size_t run = runWith(gem, h).size();
        if (run == 3) score = 4000;
        else if (run > 3) score = 3000;
        else if (gem->matches(before) || gem->matches(after)) score = 2000;
        else score = 1000 + 100 * ((before == nullptr) + (after == nullptr));
        const int ahead = ((indexWithHoleOnTop(2, h) - inner->getRotationIndex()) % count + count) % count;
        score -= std::min(ahead, count - ahead);
        if (best < 0 || score > bestScore) {
            best = static_cast<int>(h);
            bestScore = score;
        }
    }
    return best;
}

}  // namespace vorl::testkit
