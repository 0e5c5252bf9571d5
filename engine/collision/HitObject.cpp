/*
 * Registers a shape with the CollisionManager between init and release, and decides whether two
 * shapes meet. Each collides branches on the other shape's getType: pairs it knows are computed on
 * the spot, the rest go across through askOther. The flag handingOver, shared by all shapes,
 * limits that to one hop.
 */
#include "engine/collision/HitObject.h"

#include <string>

#include "engine/collision/CollisionManager.h"
#include "engine/core/Exception.h"
#include "engine/core/Singleton.h"

namespace vorl {

HitObject::HitObject(int group, bool keepsContacts) : keepsContacts_(keepsContacts), group_(group)
{
    if (group < 0 || group >= kGroups) {
        throw Exception("HitObject: group " + std::to_string(group) + " is not one of 0..3.");
    }
}

// NOLINTNEXTLINE(bugprone-exception-escape): release calls instance() only after isCreated()
HitObject::~HitObject() { HitObject::release(); }

void HitObject::init()
{
    Object::init();
    Singleton<CollisionManager>::instance()->addHitObject(this);
}

void HitObject::release()
{
    // A shape without a completed init has no registration to undo, so the destructor can always
    // come through here.
    if (!isInitialised()) return;
    // The manager may be gone (or released) already at shutdown.
    if (Singleton<CollisionManager>::isCreated()) {
        CollisionManager* manager = Singleton<CollisionManager>::instance();
        if (manager->isInitialised()) manager->removeHitObject(this);
    }
    contacts_.clear();
    Object::release();
}

std::size_t HitObject::getContactCount() const
{
    checkInit();
    return contacts_.size();
}

void HitObject::clearContacts()
{
    checkInit();
    contacts_.clear();
}

void HitObject::addContact(HitObject* other)
{
    checkInit();
    contacts_.push_back(other);
}

namespace {

// Set while a shape hands a test to the other shape.
bool handingOver = false;

}  // namespace

bool HitObject::askOther(HitObject* other)
{
    // A type 0 shape asking a box reaches HitBox::collides, whose default case asks back and gets
    // false here instead of recursing endlessly. The guard starts after this check, so the refused
    // call leaves the flag set for the outer one.
    if (handingOver) return false;
    struct Guard {
        Guard() { handingOver = true; }
        ~Guard() { handingOver = false; }
    } guard;
    return other->collides(this);
}

Rect HitBox::getRect() const
{
    Rect rect(0.0f, 0.0f, size_.x, size_.y);
    rect.setCenter(getPosition());
    return rect;
}

bool HitBox::collides(HitObject* other)
{
    checkInit();
    if (other == nullptr) return false;
    switch (other->getType()) {
    case 1: return getRect().intersects(static_cast<HitBox*>(other)->getRect());
    case 2: {
        const auto* circle = static_cast<HitCircle*>(other);
        return getRect().intersectsCircle(circle->getPosition(), circle->getRadius());
    }
    default: return askOther(other);
    }
}

bool HitCircle::collides(HitObject* other)
{
    checkInit();
    if (other == nullptr) return false;
    if (other->getType() == 2) {
        const auto* circle = static_cast<HitCircle*>(other);
        // Radii 3 and 4 with centres 7 apart give 7 <= 7, a contact.
        return (getPosition() - circle->getPosition()).length() <= radius_ + circle->getRadius();
    }
    return askOther(other);
}

}  // namespace vorl
