// Hit shapes and the collision manager: contact rules as tables, pairs,
// enabled flags, the test interval and the shapes' life beyond the manager.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/collision/CollisionManager.h"
#include "engine/collision/HitObject.h"
#include "engine/core/Singleton.h"
#include "support/TestSupport.h"

namespace {

using namespace vorl;
using testkit::messageOf;

// Looks the manager up on each call, so no test holds a pointer that goes stale when the fixture,
// or the test itself, destroys it.
CollisionManager* collisions() { return Singleton<CollisionManager>::instance(); }

// A box centred on a position the test sets. The shape cases depend on this centring: a 10 by 10
// box at 0,0 reaches from -5 to 5, so a circle of radius 2 at x = 7 just meets its edge.
class Box : public HitBox {
public:
    Box(float x, float y, float w, float h, int group = 0, bool keeps = true) : HitBox(w, h, group, keeps), at(x, y) {}
    Vector2 getPosition() const override { return at; }
    // Public so that a test can move the box between two updates.
    Vector2 at;
};

class Circle : public HitCircle {
public:
    Circle(float x, float y, float r, int group = 0, bool keeps = true) : HitCircle(r, group, keeps), at(x, y) {}
    Vector2 getPosition() const override { return at; }
    Vector2 at;
};

// A shape of its own kind that knows no other shape: it hands every test to
// the other shape.
class Blob : public HitObject {
public:
    explicit Blob(int group = 0) : HitObject(group, true) {}
    int getType() const override { return 3; }
    Vector2 getPosition() const override { return {}; }
    // The cases pair two of these as well, so the hand-over has to end with "no contact" rather
    // than pass back and forth for ever.
    bool collides(HitObject* other) override { return askOther(other); }
};

// Knows boxes itself, as a shape of its own may.
class Point : public HitObject {
public:
    Point(float x, float y) : HitObject(0, true), at(x, y) {}
    int getType() const override { return 4; }
    Vector2 getPosition() const override { return at; }
    bool collides(HitObject* other) override
    {
        // The type is compared before the cast, which is valid for a HitBox alone; any other kind
        // of shape gets false.
        return other->getType() == 1 && static_cast<HitBox*>(other)->getRect().contains(at);
    }
    Vector2 at;
};

// Gives each test a fresh, initialised manager, so groups, pairs and the time of the last test
// don't carry over from one test to the next.
class Collision : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creation and init are separate steps, and both must come before a shape's init, which
        // registers the shape with this manager.
        Singleton<CollisionManager>::create();
        collisions()->init();
    }
    void TearDown() override
    {
        // A test may already have destroyed the manager to check what its shapes do afterwards.
        if (Singleton<CollisionManager>::isCreated()) Singleton<CollisionManager>::destroy();
    }
};

// Edge contact differs by shape. Circles 5 apart with radii 3 and 2 touch, while boxes that share
// an edge don't, nor does a circle that just reaches a box edge. At a corner the true distance
// counts: from the corner 5,5 to a circle at 7,7 is about 2.83, more than its radius of 2.5, but
// to one at 6,6 it is about 1.41, less than 2.
TEST_F(Collision, ShapesTouchByTheirOwnRules)
{
    struct ShapeCase {
        const char* what;
        // Factories rather than objects, so a row can name any kind of shape and its pair is built
        // when the row runs.
        std::function<HitObject*()> a;
        std::function<HitObject*()> b;
        bool touch;
    };
    // clang-format off
    const ShapeCase cases[] = {
        {"overlapping boxes", [] { return new Box(0, 0, 10, 10); }, [] { return new Box(9, 0, 10, 10); }, true},
        {"boxes sharing an edge", [] { return new Box(0, 0, 10, 10); }, [] { return new Box(10, 0, 10, 10); }, false},
        {"boxes sharing an edge, other side", [] { return new Box(10, 0, 10, 10); },
         [] { return new Box(0, 0, 10, 10); }, false},
        {"box inside box", [] { return new Box(0, 0, 10, 10); }, [] { return new Box(1, 1, 2, 2); }, true},
        {"circles at the sum of their radii", [] { return new Circle(0, 0, 3); }, [] { return new Circle(5, 0, 2); },
         true},
        {"circles just apart", [] { return new Circle(0, 0, 3); }, [] { return new Circle(5.01f, 0, 2); }, false},
        {"circle touching a box edge", [] { return new Box(0, 0, 10, 10); }, [] { return new Circle(7, 0, 2); },
         false},
        {"circle over a box edge", [] { return new Box(0, 0, 10, 10); }, [] { return new Circle(6.5f, 0, 2); }, true},
        {"circle near a box corner", [] { return new Box(0, 0, 10, 10); }, [] { return new Circle(7, 7, 2.5f); },
         false},
        {"circle over a box corner", [] { return new Box(0, 0, 10, 10); }, [] { return new Circle(6, 6, 2); }, true},
        {"unknown shape against a box", [] { return new Blob(); }, [] { return new Box(0, 0, 10, 10); }, false},
        {"unknown shape against a circle", [] { return new Blob(); }, [] { return new Circle(0, 0, 1); }, false},
        {"two unknown shapes", [] { return new Blob(); }, [] { return new Blob(); }, false},
        {"a shape that knows boxes, inside", [] { return new Point(1, 1); }, [] { return new Box(0, 0, 10, 10); },
         true},
        {"a shape that knows boxes, outside", [] { return new Point(8, 8); }, [] { return new Box(0, 0, 10, 10); },
         false},
    };
    // clang-format on
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<HitObject> a(c.a()), b(c.b());
        // Without init, collides throws instead of answering.
        a->init();
        b->init();
        EXPECT_EQ(a->collides(b.get()), c.touch);
        // Asked from both sides, because the result must not depend on which shape gets the call;
        // a box has to reach the rule that a Point keeps for boxes.
        EXPECT_EQ(b->collides(a.get()), c.touch);
    }
}

TEST_F(Collision, EachEnabledPairIsTestedAndContactsAreListed)
{
    // Along x, a covers -5 to 5, b 0 to 10 and d 1 to 5, with c far away. b and d overlap too, but
    // groups 1 and 2 are never paired, so neither may list the other.
    Box a(0, 0, 10, 10, 0), b(5, 0, 10, 10, 1), c(100, 100, 10, 10, 1);
    Circle d(3, 0, 2, 2, false);
    for (HitObject* h : std::initializer_list<HitObject*>{&a, &b, &c, &d}) h->init();

    collisions()->update(0);  // no pairs: nothing listed
    EXPECT_EQ(a.getContactCount(), 0u);

    collisions()->setGroupPair(0, 1, true);
    collisions()->setGroupPair(0, 1, true);  // kept once
    EXPECT_EQ(collisions()->getPairCount(), 1u);
    collisions()->setGroupPair(0, 2, true);
    // The updates here are 1 ms apart and each must run a test, so this relies on the interval a
    // new manager starts with.
    collisions()->update(1);
    // The order counts: b comes before d, as pair 0,1 was set before pair 0,2.
    EXPECT_EQ(a.getContacts(), (std::vector<HitObject*>{&b, &d}));
    EXPECT_EQ(b.getContacts(), (std::vector<HitObject*>{&a}));
    EXPECT_EQ(c.getContactCount(), 0u);
    EXPECT_EQ(d.getContactCount(), 0u);  // does not keep contacts

    // A disabled object is neither tested nor listed, and its list empties.
    b.setEnabled(false);
    collisions()->update(2);
    EXPECT_EQ(a.getContacts(), (std::vector<HitObject*>{&d}));
    EXPECT_EQ(b.getContactCount(), 0u);
    b.setEnabled(true);

    collisions()->setGroupPair(0, 1, false);  // one disable removes it
    collisions()->setGroupPair(1, 0, false);  // the reverse pair is another pair
    EXPECT_EQ(collisions()->getPairCount(), 1u);

    // A group against itself finds each couple from both sides.
    collisions()->setGroupPair(0, 2, false);
    collisions()->setGroupPair(1, 1, true);
    c.at = b.at;
    // b meets c and then c meets b, and each meeting adds to both lists, hence two entries apiece
    // and none of a shape with itself. a still overlaps b, but its group is in no pair now, and
    // its old entry for d must go.
    collisions()->update(3);
    EXPECT_EQ(b.getContacts(), (std::vector<HitObject*>{&c, &c}));
    EXPECT_EQ(c.getContacts(), (std::vector<HitObject*>{&b, &b}));
    EXPECT_EQ(a.getContactCount(), 0u);
}

TEST_F(Collision, TestsRunOncePerIntervalAndContactsStayUntilTheNext)
{
    Box a(0, 0, 10, 10, 0), b(5, 0, 10, 10, 1);
    a.init();
    b.init();
    collisions()->setGroupPair(0, 1, true);
    collisions()->setTestInterval(100);
    struct Schedule {
        const char* what;
        std::vector<std::uint32_t> updates;
        std::vector<std::uint32_t> tested;
    };
    // With steps of 16 and an interval of 100, the first test falls at 112, since 96 is too early.
    // The next falls at 224, as 208 is just 96 after 112.
    std::vector<std::uint32_t> every16;
    for (std::uint32_t now = 16; now <= 320; now += 16) every16.push_back(now);
    const Schedule schedules[] = {
        {"every 16 ms", every16, {112, 224}},
        // On from the test at 224: a whole interval since the last test is
        // enough.
        {"on the interval", {300, 323, 324, 400, 423, 424}, {324, 424}},
    };
    // The schedules share one manager and must run in this order: the second counts on from the
    // test at 224, so 323 is 99 ms later and too early, while 324 is due.
    for (const Schedule& s : schedules) {
        std::vector<std::uint32_t> tested;
        for (std::uint32_t now : s.updates) {
            a.clearContacts();
            a.addContact(nullptr);  // a marker that only a test replaces
            collisions()->update(now);
            // A test also leaves one entry, b, so the count can't tell it from the marker and the
            // pointer must be compared. Checking the count first keeps the index off an empty
            // list.
            if (a.getContactCount() != 1u || a.getContacts()[0] != nullptr) tested.push_back(now);
        }
        EXPECT_EQ(tested, s.tested) << s.what;
    }
}

TEST_F(Collision, BadGroupsThrowAClearException)
{
    struct GroupCase {
        std::function<void()> act;
        std::string message;
    };
    // Shapes refuse a bad group in their constructor, before any init; the manager refuses one
    // when disabling a pair as well as when enabling it.
    const GroupCase cases[] = {
        {[] { Box b(0, 0, 1, 1, 4); }, "HitObject: group 4 is not one of 0..3."},
        {[] { Circle c(0, 0, 1, -1); }, "HitObject: group -1 is not one of 0..3."},
        {[] { collisions()->setGroupPair(0, 4, true); }, "CollisionManager::setGroupPair: group 4 is not one of 0..3."},
        {[] { collisions()->setGroupPair(-2, 1, false); },
         "CollisionManager::setGroupPair: group -2 is not one of 0..3."},
    };
    for (const GroupCase& c : cases) EXPECT_EQ(messageOf(c.act), c.message);
    // A refused call must leave no pair behind.
    EXPECT_EQ(collisions()->getPairCount(), 0u);
}

TEST_F(Collision, AShapeRegistersFromInitToReleaseAndOutlivesTheManager)
{
    // A raw pointer, because the delete at the end is itself the step under test.
    auto* a = new Box(0, 0, 1, 1, 2);
    EXPECT_EQ(collisions()->getGroupSize(2), 0u);
    a->init();
    EXPECT_EQ(collisions()->getGroupSize(2), 1u);
    a->release();
    EXPECT_EQ(collisions()->getGroupSize(2), 0u);
    // Registers again after a release, so the shape is still registered when its manager goes and
    // its destructor has to cope with that.
    a->init();
    Singleton<CollisionManager>::destroy();
    EXPECT_NO_THROW(delete a);
}

TEST_F(Collision, OperationsBeforeInitThrow)
{
    // A separate manager, since the fixture's own is already initialised.
    CollisionManager fresh;
    Box a(0, 0, 1, 1);
    const std::string message = "Trying to use a Object without being initialised.";
    const std::vector<std::function<void()>> operations = {
        [&] { fresh.update(0); },
        [&] { fresh.addHitObject(&a); },
        [&] { fresh.removeHitObject(&a); },
        [&] { fresh.setGroupPair(0, 1, true); },
        [&] { a.collides(&a); },
        [&] { a.getContactCount(); },
    };
    for (const auto& operation : operations) EXPECT_EQ(messageOf(operation), message);
}

}  // namespace
