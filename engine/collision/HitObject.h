#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Object.h"

namespace vorl {

// A shape that takes part in collision tests: it sits in one of the
// CollisionManager's four groups (0..3, fixed at construction) from its init
// to its release. The class that owns the shape says where it is
// (getPosition: the shape's centre). Objects that keep contacts get, at each
// test, the list of the objects they touched.
class HitObject : public Object {
public:
    static constexpr int kGroups = 4;

    // Throws when the group is not 0..3.
    HitObject(int group, bool keepsContacts);
    ~HitObject() override;  // NOLINT(bugprone-exception-escape): release calls instance() only after isCreated()

    // Registers with the CollisionManager.
    void init() override;
    // Unregisters (when the manager is still there) and empties the contacts.
    void release() override;
    // 0 for the base, 1 box, 2 circle.
    virtual int getType() const { return 0; }
    virtual Vector2 getPosition() const = 0;
    virtual bool collides(HitObject* other) = 0;

    int getGroup() const { return group_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool keepsContacts() const { return keepsContacts_; }

    std::size_t getContactCount() const;
    void clearContacts();
    void addContact(HitObject* other);
    // The objects touched in the last test.
    const std::vector<HitObject*>& getContacts() const { return contacts_; }

protected:
    // other->collides(this) for a shape this one does not know. A shape that
    // does not know this one either would hand it back again: the answer to
    // such a pair is false.
    bool askOther(HitObject* other);

private:
    bool keepsContacts_;
    bool enabled_ = true;
    int group_;
    std::vector<HitObject*> contacts_;
};

// An axis-aligned box of a fixed size centred on its position.
class HitBox : public HitObject {
public:
    HitBox(float width, float height, int group, bool keepsContacts)
        : HitObject(group, keepsContacts), size_(width, height)
    {
    }
    int getType() const override { return 1; }
    // Box against box: the rectangles overlap (a shared edge does not count).
    // Box against circle: the rectangle meets the circle (touching does not
    // count).
    bool collides(HitObject* other) override;

    Rect getRect() const;
    Vector2 getSize() const { return size_; }

private:
    Vector2 size_;
};

// A circle of a fixed radius around its position.
class HitCircle : public HitObject {
public:
    HitCircle(float radius, int group, bool keepsContacts) : HitObject(group, keepsContacts), radius_(radius) {}
    int getType() const override { return 2; }
    // Circle against circle: the centres are at most the sum of the radii
    // apart (touching counts). Against other shapes, the other shape's test.
    bool collides(HitObject* other) override;

    float getRadius() const { return radius_; }

private:
    float radius_;
};

}  // namespace vorl
