/*
 * Keeps hit objects in numbered groups and tests for contact only between the pairs of groups that
 * have been enabled. Objects are filed under their own group number, and update() walks the
 * enabled pairs and notes each hit on the objects themselves. The manager holds plain pointers and
 * deletes none of them, so an object has to be removed before it dies.
 */
#include "engine/collision/CollisionManager.h"

#include <string>

#include "engine/collision/HitObject.h"
#include "engine/core/Exception.h"

namespace vorl {

CollisionManager::~CollisionManager() { CollisionManager::release(); }

void CollisionManager::init()
{
    Object::init();
    for (auto& group : groups_) group.clear();
}

void CollisionManager::release()
{
    if (!isInitialised()) return;
    pairs_.clear();
    for (auto& group : groups_) group.clear();
    Object::release();
}

// The operation name serves only the error text. setGroupPair() calls this just for the range
// check and drops the result.
std::vector<HitObject*>& CollisionManager::groupOf(int group, const char* operation)
{
    if (group < 0 || group >= HitObject::kGroups) {
        throw Exception(std::string("CollisionManager::") + operation + ": group " + std::to_string(group) +
                        " is not one of 0..3.");
    }
    return groups_[static_cast<std::size_t>(group)];
}

std::size_t CollisionManager::getGroupSize(int group) const
{
    checkInit();
    if (group < 0 || group >= HitObject::kGroups) return 0;
    return groups_[static_cast<std::size_t>(group)].size();
}

void CollisionManager::addHitObject(HitObject* object)
{
    checkInit();
    groupOf(object->getGroup(), "addHitObject").push_back(object);
}

// Searches only the group the object reports now, so that must still be the one it was added
// under; otherwise nothing is removed. An object added twice loses one entry per call.
void CollisionManager::removeHitObject(HitObject* object)
{
    checkInit();
    std::vector<HitObject*>& group = groupOf(object->getGroup(), "removeHitObject");
    for (auto it = group.begin(); it != group.end(); ++it) {
        if (*it == object) {
            group.erase(it);
            return;
        }
    }
}

// Order counts: (0, 1) and (1, 0) are separate entries. Enabling a pair twice keeps one.
void CollisionManager::setGroupPair(int groupA, int groupB, bool enable)
{
    checkInit();
    groupOf(groupA, "setGroupPair");
    groupOf(groupB, "setGroupPair");
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it) {
        if (it->a == groupA && it->b == groupB) {
            if (!enable) pairs_.erase(it);
            return;
        }
    }
    if (enable) pairs_.push_back({groupA, groupB});
}

void CollisionManager::update(std::uint32_t now)
{
    checkInit();
    // Between tests the old contacts stay readable. With an interval of 20 and a last test at 100,
    // 119 returns here and 120 tests.
    if (now - lastTest_ < interval_) return;
    lastTest_ = now;
    // Clearing comes before all the pairs, since one object can gather contacts from several of
    // them.
    for (auto& group : groups_) {
        for (HitObject* object : group) object->clearContacts();
    }
    for (std::size_t p = 0; p < pairs_.size(); ++p) {
        const Pair pair = pairs_[p];
        const std::vector<HitObject*>& first = groups_[static_cast<std::size_t>(pair.a)];
        const std::vector<HitObject*>& second = groups_[static_cast<std::size_t>(pair.b)];
        for (std::size_t i = 0; i < first.size(); ++i) {
            HitObject* h = first[i];
            if (!h->isEnabled()) continue;
            for (std::size_t j = 0; j < second.size(); ++j) {
                HitObject* k = second[j];
                // A group paired with itself would otherwise test an object against itself.
                if (k == h || !k->isEnabled()) continue;
                if (h->collides(k)) {
                    if (h->keepsContacts()) h->addContact(k);
                    if (k->keepsContacts()) k->addContact(h);
                }
            }
        }
    }
}

}  // namespace vorl
