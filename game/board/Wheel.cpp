/*
 * Turns a ring of gem holes by mouse drag, whole steps or half-degree nudges, keeps the gems
 * placed on it, and on a game tick moves gems inward and explodes runs. Two values describe the
 * turn: rotationIndex_ counts whole holes and gives a hole's logical angle, while rotationAngle_
 * is what is drawn and may lie between holes. Turning code changes the index and then calls
 * showRotation, which brings the drawn angle and the gems into line. Rings find each other's holes
 * by screen angle. Exploding gems leave their holes before an ExplosionTrigger gets them.
 */
#include "game/board/Wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/core/Singleton.h"
#include "engine/resources/SoundManager.h"
#include "engine/triggers/TriggerManager.h"
#include "game/Game.h"
#include "game/board/Gem.h"
#include "game/board/Level.h"
#include "game/core/GameEvents.h"
#include "game/core/Placement.h"
#include "game/core/Random.h"
#include "game/modes/GameLogic.h"
#include "game/triggers/ExplosionTrigger.h"

using vorl::Singleton;
using vorl::Vector2;

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr double kDegreesPerRadian = 57.29577791868205;

// The module's nudge accumulators, one per kind of ring, alive for the whole
// run (a new game does not reset them).
float g_nudgeOuter = 0.0f;
float g_nudgeMiddle = 0.0f;
float g_nudgeInner = 0.0f;

float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }

// The direction of v in radians, 0..2 pi, counter-clockwise from the x axis
// (y pointing up).
float directionOf(const Vector2& v)
{
    const float a = std::acos(v.x / v.length());
    return v.y < 0.0f ? kTwoPi - a : a;
}

// May be null when no mode exists, so callers test it before use.
GameLogic* currentMode() { return Singleton<Game>::instance()->getLogic(); }

bool gamePaused()
{
    // Without a mode the game counts as not paused, so the rings still turn.
    GameLogic* mode = currentMode();
    return mode != nullptr && mode->isPaused();
}

vorl::SoundManager* sounds() { return Singleton<vorl::SoundManager>::instance(); }

const char* const kRollLoop = "roce.loop.ogg";

}  // namespace

// The order of the loops matters: a tiny negative such as -0.000001 plus 360 rounds to 360 in
// float, and the second loop then brings it to 0. The result is thus at least 0 and below 360.
float normaliseAngle(float degrees)
{
    while (degrees < 0.0f) degrees += 360.0f;
    while (degrees >= 360.0f) degrees -= 360.0f;
    return degrees;
}

// The step is a whole number of degrees, so holeCount must divide 360: 40 holes give 9, 20 holes
// give 18.
Wheel::Wheel(const std::string& picture, unsigned holeCount, int radius)
    : vorl::Sprite(picture, 500 - radius, Vector2()), vorl::MouseListener(kMask), holeCount_(holeCount),
      radius_(radius), step_(360 / static_cast<int>(holeCount))
{
}

Wheel::~Wheel() { Wheel::release(); }

void Wheel::init()
{
    vorl::Sprite::init();
    vorl::MouseListener::init();
    holes_.assign(holeCount_, nullptr);
    centreOn(*this, Vector2(kCentreX, kCentreY));
}

void Wheel::release()
{
    // The destructor also comes through here, so a wheel that was not initialised must pass
    // without effect.
    if (!vorl::Sprite::isInitialised()) return;
    setAngle(0.0f);
    // The gems go with their wheel, whether or not a game mode exists.
    for (Gem*& gem : holes_) {
        delete gem;
        gem = nullptr;
    }
    holes_.clear();
    vorl::Sprite::release();
    vorl::MouseListener::release();
}

void Wheel::setNeighbours(Wheel* inner, Wheel* outer)
{
    inner_ = inner;
    outer_ = outer;
}

// A ring with no inner neighbour but an outer one is the inner ring; a ring with no neighbours at
// all counts as 0.
int Wheel::ringNumber() const
{
    if (inner_ != nullptr && outer_ == nullptr) return 0;
    if (inner_ != nullptr && outer_ != nullptr) return 1;
    if (inner_ == nullptr && outer_ != nullptr) return 2;
    return 0;
}

// A count and not a flag, so that when timed spins overlap, the end of one does not give the ring
// back to the mouse while another runs.
void Wheel::beginAutoSpin() { ++autoSpins_; }

void Wheel::endAutoSpin()
{
    if (autoSpins_ > 0) --autoSpins_;
}

int Wheel::holeAngle(unsigned hole) const
{
    return static_cast<int>(normaliseAngle(static_cast<float>((static_cast<int>(hole) + rotationIndex_) * step_)));
}

float Wheel::holeDrawAngle(unsigned hole) const
{
    return normaliseAngle(static_cast<float>(static_cast<int>(hole) * step_) + rotationAngle_);
}

int Wheel::holeIndexAt(int angle) const
{
    const int count = static_cast<int>(holeCount_);
    const int c = rotationIndex_;
    // The ring's whole turn nearest its drawn angle.
    int k = c;
    // Index 0 turned backwards is drawn just below 360, where comparing with 0 would give a
    // distance of nearly a full turn. On the outer ring 355 counts as turn 39 and 357 as turn 0.
    if (c == 0 && rotationAngle_ > static_cast<float>(360 - step_)) {
        // Half a step in whole degrees: 4 on the outer ring's step of 9.
        const int halfStep = step_ / 2;
        k = rotationAngle_ < static_cast<float>(360 - halfStep) ? count - 1 : 0;
    } else {
        const float here = std::fabs(static_cast<float>(c * step_) - rotationAngle_);
        if (std::fabs(static_cast<float>((c + 1) * step_) - rotationAngle_) < here) k = c + 1;
        else if (std::fabs(static_cast<float>((c - 1) * step_) - rotationAngle_) < here) k = c - 1;
    }
    return holeIndexAt(angle, k);
}

int Wheel::holeIndexAt(int angle, int rotationIndex) const
{
    const float b = normaliseAngle(static_cast<float>(angle));
    const int count = static_cast<int>(holeCount_);
    // One wrap either way: the nearest whole turn may lie one past either
    // end of 0 .. count - 1.
    float x = (b - static_cast<float>(rotationIndex * step_)) / static_cast<float>(step_);
    if (x < 0.0f) x += static_cast<float>(count);
    else if (x >= static_cast<float>(count)) x -= static_cast<float>(count);
    return static_cast<int>(x);
}

Vector2 Wheel::holePosition(unsigned hole) const
{
    // Adding 90 turns "0 is straight up" into the angle from the x axis that cos and sin expect.
    // The cast drops fractions, so gems move in whole degrees. The sine is subtracted below
    // because screen y grows downwards.
    const float a = static_cast<float>(static_cast<int>(holeDrawAngle(hole)) + 90);
    const float t = degreesToRadians(a);
    const float r = static_cast<float>(radius_ - kGemInset);
    const Vector2 c = centreOf(*this);
    return {c.x + std::cos(t) * r, c.y - std::sin(t) * r};
}

namespace {

// The hole an angle names on a ring, or -1.
int holeFor(const Wheel& wheel, int angle)
{
    // Rings with different steps share only some angles: 27 is a hole angle at step 9 but not at
    // step 18, so it gives -1 there.
    if (angle % wheel.getStep() != 0) return -1;
    const int index = wheel.holeIndexAt(angle);
    return index >= 0 && index < static_cast<int>(wheel.getHoleCount()) ? index : -1;
}

}  // namespace

bool Wheel::isFree(int angle) const
{
    const int hole = holeFor(*this, angle);
    return hole >= 0 && holes_[static_cast<unsigned>(hole)] == nullptr;
}

Gem* Wheel::gemAt(int angle) const
{
    const int hole = holeFor(*this, angle);
    return hole >= 0 ? holes_[static_cast<unsigned>(hole)] : nullptr;
}

Gem* Wheel::takeGemAt(int angle)
{
    const int hole = holeFor(*this, angle);
    return hole >= 0 ? takeGem(static_cast<unsigned>(hole)) : nullptr;
}

// The hole is overwritten without a look at its content, so the caller must know that it is free,
// as settle does through isFree. For an angle that names no hole, the caller keeps the gem.
void Wheel::insertGem(int angle, Gem* gem)
{
    const int hole = holeFor(*this, angle);
    if (hole < 0) return;
    holes_[static_cast<unsigned>(hole)] = gem;
    centreOn(*gem, holePosition(static_cast<unsigned>(hole)));
    gem->setZ(getZ() + 10);
}

Gem* Wheel::takeGem(unsigned hole)
{
    if (hole >= holes_.size()) return nullptr;
    Gem* gem = holes_[hole];
    holes_[hole] = nullptr;
    return gem;
}

// An empty or out-of-range hole gives null, and deleting null does nothing.
void Wheel::deleteGem(unsigned hole) { delete takeGem(hole); }

void Wheel::layoutGems()
{
    for (unsigned i = 0; i < holes_.size(); ++i)
        if (holes_[i] != nullptr) centreOn(*holes_[i], holePosition(i));
}

int Wheel::countColour(int colour) const
{
    int n = 0;
    for (const Gem* gem : holes_)
        if (gem != nullptr && gem->getColour() == colour) ++n;
    return n;
}

bool Wheel::isEmpty() const
{
    for (const Gem* gem : holes_)
        if (gem != nullptr) return false;
    return true;
}

// Leaves rotationIndex_ alone, so a drag can show the ring between holes. The angle must be stored
// before layoutGems, which places the gems by it.
void Wheel::showRotation(float angle)
{
    rotationAngle_ = angle;
    setAngle(angle);
    layoutGems();
}

void Wheel::snapToHole()
{
    // With step 9, 357 lies in hole 39 (351) but is nearer to 360, so the index becomes 40, which
    // the modulo below wraps to 0.
    const int c = static_cast<int>(rotationAngle_ / static_cast<float>(step_));
    int index = c;
    // A tie keeps the lower hole.
    if (std::fabs(static_cast<float>((c + 1) * step_) - rotationAngle_) <
        std::fabs(static_cast<float>(c * step_) - rotationAngle_))
        index = c + 1;
    const int count = static_cast<int>(holeCount_);
    rotationIndex_ = ((index % count) + count) % count;
    showRotation(static_cast<float>(rotationIndex_ * step_));
}

// Changes the index but not the drawn angle; callers follow with showRotation once their steps are
// done. Clockwise adds count - 1 instead of subtracting 1, which keeps the modulo from going
// negative at index 0.
void Wheel::stepHole(bool clockwise)
{
    const int count = static_cast<int>(holeCount_);
    rotationIndex_ = (rotationIndex_ + (clockwise ? count - 1 : 1)) % count;
    layoutGems();
    playRollSound();
}

float& Wheel::nudgeAccumulator()
{
    // The hole count picks out the outer ring; of the other two, the middle one has an inner
    // neighbour.
    if (holeCount_ == 40) return g_nudgeOuter;
    return inner_ != nullptr ? g_nudgeMiddle : g_nudgeInner;
}

void Wheel::nudge(bool clockwise)
{
    float& acc = nudgeAccumulator();
    acc += clockwise ? -0.5f : 0.5f;
    // Zero until a whole step has gathered, and signed like acc. At step 9 the 18th nudge one way
    // brings acc to 9, so m is 9, the index moves one hole and acc starts again from 0.
    const int m = static_cast<int>(acc / static_cast<float>(step_)) * step_;
    float angle = static_cast<float>(rotationIndex_ * step_) + acc;
    if (angle < 0.0f) angle += 360.0f;
    else if (angle >= 360.0f) angle -= 360.0f;
    showRotation(angle);
    if (std::abs(m) >= step_) {
        for (int i = std::abs(m / step_); i > 0; --i) stepHole(m < 0);
        acc = 0.0f;
        showRotation(static_cast<float>(rotationIndex_ * step_));
    }
}

void Wheel::playRollSound()
{
    static const char* const kRolls[] = {"roll.ogg", "roll2.ogg", "roll3.ogg", "roll4.ogg"};
    // The divisor must match the number of names in kRolls.
    sounds()->play(kRolls[gameRand() % 4]);
}

bool Wheel::handleEvent(vorl::EventSender* sender, vorl::Event* event)
{
    if (gamePaused()) return false;
    auto* mouse = dynamic_cast<vorl::MouseEvent*>(event);
    if (mouse == nullptr) return true;
    // Relative to the centre with y pointing up, as directionOf expects.
    const Vector2 p(mouse->getX() - kCentreX, -(mouse->getY() - kCentreY));
    const int code = mouse->getCode();
    if (code == vorl::MouseEvent::LEFT_RELEASED) {
        if (grabbed_ && !isAutoSpinning()) snapToHole();
        grabbed_ = false;
        return true;
    }
    if (code == vorl::MouseEvent::LEFT_PRESSED && mouse->isLeftHeld()) {
        if (isAutoSpinning()) return true;
        const float d = p.length();
        // The inner edge is excluded and the outer one included, so rings whose radii are 40 apart
        // cannot both take one press.
        if (static_cast<float>(radius_ - kGrabBand) < d && d <= static_cast<float>(radius_)) {
            grabbed_ = true;
            grab_ = p;
        }
        return true;
    }
    if (!grabbed_) return true;

    // The pointer's direction at the grab vector's length.
    const float g = grab_.length();
    const float plen = p.length();
    const Vector2 s = plen > 0.000001f ? p / plen * g : p * g;
    // Degrees turned since the grab vector was last set, positive counter-clockwise. Crossing the
    // x axis makes the raw difference jump by a full turn: from 350 to 5 it is -345, which the
    // correction below makes 15.
    double u = (static_cast<double>(directionOf(s)) - static_cast<double>(directionOf(grab_))) * kDegreesPerRadian;
    if (u > 270.0) u -= 360.0;
    else if (u < -270.0) u += 360.0;
    if (u == 0.0) return true;

    // During a timed spin the ring is left alone, but grab_ below still follows the pointer in
    // whole steps. Otherwise the ring would jump by all the movement made meanwhile once the spin
    // ends.
    const bool turning = !isAutoSpinning();
    if (turning) {
        float angle = static_cast<float>(rotationIndex_ * step_) + static_cast<float>(u);
        if (angle < 0.0f) angle += 360.0f;
        else if (angle >= 360.0f) angle -= 360.0f;
        showRotation(angle);
        lastDragTime_ = static_cast<float>(Singleton<vorl::Engine>::instance()->getGameTimer()->getTime());
        if (!sounds()->isPlaying(kRollLoop)) sounds()->play(kRollLoop);
    }
    const int whole = static_cast<int>(u);
    // The index changes only in whole holes: at step 9, u = 15 gives one stepHole, and later
    // movement is measured from the pointer's present direction.
    if (std::abs(whole) >= step_) {
        grab_ = s;
        if (turning) {
            for (int i = std::abs(whole / step_); i > 0; --i) stepHole(whole < 0);
            showRotation(static_cast<float>(rotationIndex_ * step_));
        }
    }
    return true;
}

void Wheel::settle()
{
    GameLogic* mode = currentMode();
    Level* level = Singleton<Game>::instance()->getLevel();
    vorl::TriggerManager* triggers = Singleton<vorl::TriggerManager>::instance();

    // Pass A: gems move one ring inward where the inner ring has a free hole
    // at the same screen angle; the others rest.
    for (unsigned k = 0; k < holeCount_; ++k) {
        Gem* gem = holes_[k];
        if (gem == nullptr) continue;
        const int a = holeAngle(k);
        // On an outer ring of step 9 around one of step 18, a gem at 36 can move inward, while one
        // at 27 faces no hole and rests. isFree goes by the inner ring's nearest drawn turn.
        if (inner_ != nullptr && inner_->isFree(a)) {
            inner_->insertGem(a, gem);
            holes_[k] = nullptr;
            continue;
        }
        if (mode != nullptr && gem == mode->getFallingGem()) {
            castGameEvent(EVENT_GEM_AT_REST, this);
            sounds()->play("gemfix.ogg");
        }
        // When activate returns true the gem explodes alone. Its hole is emptied first, so pass B
        // skips it and recolourQueue no longer finds its colour here.
        if (gem->activate(ringNumber())) {
            holes_[k] = nullptr;
            triggers->addTrigger(new ExplosionTrigger({gem}, 0, ExplosionTrigger::BOTH_WAYS));
            if (level != nullptr) level->recolourQueue();
        }
    }
    // Pass B: runs along the ring, among the gems that did not move.
    for (unsigned j = 0; j < holeCount_; ++j)
        if (holes_[j] != nullptr) explodeRunAt(j);
}

// Taking the gems out at once keeps a later j in pass B from finding them again, and hands them
// over so that release does not delete them. recolourQueue comes last because it depends on the
// colours left on the wheels.
void Wheel::explodeRunAt(unsigned j)
{
    RingRun run;
    if (!findRun(holes_, j, run)) return;
    std::vector<Gem*> gems;
    gems.reserve(run.holes.size());
    for (unsigned hole : run.holes) gems.push_back(takeGem(hole));
    GameLogic* mode = currentMode();
    // A run can be shorter than three, such as a lone Bomb, and then has no crunch sound.
    if (gems.size() >= 3 && mode != nullptr) mode->playCrunch();
    Singleton<vorl::TriggerManager>::instance()->addTrigger(
        new ExplosionTrigger(gems, run.start, ExplosionTrigger::BOTH_WAYS));
    if (Level* level = Singleton<Game>::instance()->getLevel()) level->recolourQueue();
}

bool findRun(const std::vector<Gem*>& holes, unsigned j, RingRun& run)
{
    const unsigned count = static_cast<unsigned>(holes.size());
    const auto next = [count](unsigned h) { return h + 1 < count ? h + 1 : 0; };
    const auto prev = [count](unsigned h) { return h > 0 ? h - 1 : count - 1; };
    if (j >= count || holes[j] == nullptr) return false;

    // The probe: a run starts at j when gem(j) is a Bomb, matches a Bomb in
    // the next hole, or chains with the next two gems. Its representative
    // carries on into the scans.
    Gem* p = holes[j];
    // Two matches in a row are enough. A Bomb met at j or in the next hole ends the probe early
    // and becomes the representative.
    unsigned cur = j;
    int steps = 0;
    for (;;) {
        if (holes[cur]->getKind() == Gem::BOMB) {
            p = holes[cur];
            break;
        }
        const unsigned nxt = next(cur);
        if (!p->matches(holes[nxt])) return false;
        cur = nxt;
        p = p->combine(holes[cur]);
        if (++steps == 2) break;
    }

    run.holes.assign(1, j);
    cur = j;
    // At most count - 1 further holes, so a full ring is listed once and the scan does not come
    // back to j.
    for (unsigned i = 1; i < count; ++i) {
        const unsigned nxt = next(cur);
        if (!p->matches(holes[nxt])) break;
        run.holes.push_back(nxt);
        cur = nxt;
        p = p->combine(holes[cur]);
    }
    cur = j;
    for (unsigned i = 1; i < count; ++i) {
        const unsigned prv = prev(cur);
        // The search through run.holes stops the backward scan where it meets the forward part on
        // a ring that is full.
        if (!p->matches(holes[prv]) || std::find(run.holes.begin(), run.holes.end(), prv) != run.holes.end()) break;
        run.holes.push_back(prv);
        cur = prv;
        p = p->combine(holes[cur]);
    }

    // The explosion starts where the forward part of the run meets the rest.
    const std::size_t n = run.holes.size();
    // k is the place of the first break in the forward order. Holes 4, 5, 6, 3, 2 give n = 5 and k
    // = 2, so start is 0, hole 4; holes 4, 5, 6 have no break, k stays 0 and start is 1, hole 5.
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (next(run.holes[i]) != run.holes[i + 1]) {
            k = i;
            break;
        }
    }
    run.start = static_cast<unsigned>(std::abs(static_cast<long>(n / 2) - static_cast<long>(k)));
    return true;
}
