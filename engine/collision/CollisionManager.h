#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace vorl {

class HitObject;

// Tests hit objects for contact, group against group. Pairs of groups are
// switched on with setGroupPair; once per test interval update tests every
// enabled object of each pair's first group against every enabled object of
// its second, in pair order, and records the contacts for the objects that
// keep them. {A, B} and {B, A} are different pairs; {A, A} tests a group
// against itself, so each touching couple is found once from each side.
// Hit objects are not owned.
class CollisionManager : public Object {
public:
    CollisionManager() = default;
    ~CollisionManager() override;
    CollisionManager(const CollisionManager&) = delete;
    CollisionManager& operator=(const CollisionManager&) = delete;

    void init() override;
    void release() override;

    void addHitObject(HitObject* object);
    // Takes out the object's first entry in its group.
    void removeHitObject(HitObject* object);
    // Groups 0..3; other indices throw.
    void setGroupPair(int groupA, int groupB, bool enable);
    // now: the frame's time in ms.
    void update(std::uint32_t now);

    // 0: a test at every update.
    void setTestInterval(std::uint32_t ms) { interval_ = ms; }
    std::uint32_t getTestInterval() const { return interval_; }
    std::size_t getPairCount() const { return pairs_.size(); }
    std::size_t getGroupSize(int group) const;

private:
    struct Pair {
        int a;
        int b;
    };
    std::vector<HitObject*>& groupOf(int group, const char* operation);

    std::vector<Pair> pairs_;
    std::array<std::vector<HitObject*>, 4> groups_;
    std::uint32_t interval_ = 0;
    std::uint32_t lastTest_ = 0;
};

}  // namespace vorl
