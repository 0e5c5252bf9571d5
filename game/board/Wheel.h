#pragma once
// One of the three concentric rings of gem holes that the player turns with
// the mouse. Screen angles are degrees, 0 straight up from the centre
// (400, 372), growing counter-clockwise on screen. The wheel owns the gems
// in its holes.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/EventListener.h"
#include "engine/sprites/Sprite.h"

class Gem;

class Wheel : public vorl::Sprite, public vorl::MouseListener, public vorl::EventSender {
public:
    static constexpr int kMask = 0x0fffffff;
    static constexpr float kCentreX = 400.0f;
    static constexpr float kCentreY = 372.0f;
    // Gems sit on a circle this far inside the ring's outer radius.
    static constexpr int kGemInset = 20;
    // A press grabs the ring within this distance inside its outer radius.
    static constexpr int kGrabBand = 40;

    // Drawn at depth 500 - radius, so inner rings lie above outer ones.
    Wheel(const std::string& picture, unsigned holeCount, int radius);
    ~Wheel() override;

    // Starts listening, makes the empty holes and centres the ring.
    void init() override;
    // Deletes the gems in the holes and stops listening.
    void release() override;
    bool isInitialised() const { return vorl::Sprite::isInitialised(); }

    void setNeighbours(Wheel* inner, Wheel* outer);
    Wheel* getInner() const { return inner_; }
    Wheel* getOuter() const { return outer_; }
    // 0 outer, 1 middle, 2 inner (what Gem::activate is told), from the neighbours.
    int ringNumber() const;

    // While one or more timed spins run, the wheel turns by itself and the
    // mouse does not turn it; each begin is ended by one end.
    void beginAutoSpin();
    void endAutoSpin();
    bool isAutoSpinning() const { return autoSpins_ > 0; }
    // Game-clock time (ms) of the last drag movement that turned the ring.
    float getLastRollTime() const { return lastDragTime_; }

    // Geometry. holeAngle is a hole's logical screen angle (whole holes),
    // holeDrawAngle where it is drawn now (also between holes during a drag).
    int holeAngle(unsigned hole) const;
    float holeDrawAngle(unsigned hole) const;
    // The hole at that screen angle, by the ring's nearest whole turn: during
    // a drag, the hole drawn nearest the angle.
    int holeIndexAt(int angle) const;
    // The hole at that screen angle with the ring turned rotationIndex whole
    // holes from home (0 .. hole count - 1); with getRotationIndex() the
    // inverse of holeAngle, whatever the ring shows between holes.
    int holeIndexAt(int angle, int rotationIndex) const;
    // Where the gem of that hole is centred.
    vorl::Vector2 holePosition(unsigned hole) const;

    // By screen angle: an angle that is not a multiple of the step names no hole.
    bool isFree(int angle) const;
    Gem* gemAt(int angle) const;
    // As gemAt, and the hole becomes empty; the caller owns the gem.
    Gem* takeGemAt(int angle);
    // The wheel takes the gem (nothing happens for an angle that names no
    // hole); it is centred on its hole and drawn above the ring.
    void insertGem(int angle, Gem* gem);
    // By hole index.
    Gem* gemIn(unsigned hole) const { return hole < holes_.size() ? holes_[hole] : nullptr; }
    Gem* takeGem(unsigned hole);
    void deleteGem(unsigned hole);
    void layoutGems();
    int countColour(int colour) const;
    bool isEmpty() const;
    unsigned nextHole(unsigned hole) const { return hole + 1 < holeCount_ ? hole + 1 : 0; }
    unsigned prevHole(unsigned hole) const { return hole > 0 ? hole - 1 : holeCount_ - 1; }

    // Turning. clockwise lowers the rotation index.
    void snapToHole();
    void stepHole(bool clockwise);
    // Half a degree further; a whole step of them moves one hole.
    void nudge(bool clockwise);
    void playRollSound();

    // Mouse dragging; false (refused) while the game is paused.
    bool handleEvent(vorl::EventSender* sender, vorl::Event* event) override;
    // One game tick: inward moves and resting gems, then the runs along the ring.
    void settle();

    unsigned getHoleCount() const { return holeCount_; }
    int getRadius() const { return radius_; }
    int getStep() const { return step_; }
    int getRotationIndex() const { return rotationIndex_; }
    float getRotationAngle() const { return rotationAngle_; }
    bool isGrabbed() const { return grabbed_; }

private:
    // The rotation angle drawn now, and the gems placed on it.
    void showRotation(float angle);
    float& nudgeAccumulator();
    // Pass B of settle: the run that starts at hole j, if any, explodes.
    void explodeRunAt(unsigned j);

    float lastDragTime_ = 0.0f;
    int autoSpins_ = 0;
    std::vector<Gem*> holes_;
    unsigned holeCount_;
    int radius_;
    int rotationIndex_ = 0;
    int step_;
    float rotationAngle_ = 0.0f;
    vorl::Vector2 grab_;
    bool grabbed_ = false;
    Wheel* inner_ = nullptr;
    Wheel* outer_ = nullptr;
};

// Adds 360 while below 0, subtracts 360 while 360 or more.
float normaliseAngle(float degrees);

// A run of gems along a ring: its holes in the order found (forwards from
// where it starts, then backwards) and the position in that list where its
// explosion starts.
struct RingRun {
    std::vector<unsigned> holes;
    unsigned start = 0;
};
// The run that starts at hole j of a ring (null entries are empty holes),
// if one does: three or more gems that chain, a Bomb with the unbroken block
// on both sides of it, or a gem that matches a Bomb in the next hole.
bool findRun(const std::vector<Gem*>& holes, unsigned j, RingRun& run);
