#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Geometry.h"

namespace {

using vorl::Rect;
using vorl::Vector2;

TEST(Rect, ContainsIsInclusiveOnEveryEdge)
{
    // The arguments are left, top, right and bottom, not a position and a size.
    const Rect r(10, 20, 30, 40);
    // clang-format off
    struct Case { float x, y; bool inside; } cases[] = {
        {10, 20, true}, {30, 40, true}, {10, 40, true}, {30, 20, true}, {20, 30, true},
        {9.99f, 30, false}, {30.01f, 30, false}, {20, 19.99f, false}, {20, 40.01f, false},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(r.contains({c.x, c.y}), c.inside) << c.x << "," << c.y;
}

TEST(Rect, IntersectsOnHalfOpenIntervals)
{
    const Rect r(0, 0, 10, 10);
    // clang-format off
    struct Case { Rect other; bool meets; } cases[] = {
        {Rect(10, 0, 20, 10), false},   // shares the right edge only
        {Rect(0, 10, 10, 20), false},   // shares the bottom edge only
        {Rect(9, 0, 19, 10), true},     // offset right by less than the width
        {Rect(-9, 0, 1, 10), true},     // offset left by less than the width
        {Rect(2, 2, 3, 3), true},       // inside
        {Rect(-5, -5, 15, 15), true},   // around
        {Rect(20, 20, 30, 30), false},
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersects(c.other), c.meets) << c.other.left << "," << c.other.top;
        // The relation must hold both ways, so each case is asked again with the roles swapped.
        EXPECT_EQ(c.other.intersects(r), c.meets) << "symmetric " << c.other.left;
    }
}

TEST(Rect, CircleTouchingDoesNotCount)
{
    // The centre (13, 14) is 3 and 4 away from the corner (10, 10), so its distance is exactly 5
    // and radius 5 only touches. A centre inside counts even with radius 0, where comparing
    // distances alone would say no.
    const Rect r(0, 0, 10, 10);
    // clang-format off
    struct Case { Vector2 c; float radius; bool meets; } cases[] = {
        {{15, 5}, 5, false},                 // touches the right edge
        {{15, 5}, 5.01f, true},
        {{5, -3}, 3, false},                 // touches the top edge
        {{13, 14}, 5, false},                // exactly at the corner distance
        {{13, 14}, 5.01f, true},
        {{10, 5}, 0.001f, true},             // centre on the edge
        {{5, 5}, 0, true},                   // centre inside
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(r.intersectsCircle(c.c, c.radius), c.meets) << c.c.x << "," << c.c.y;
}

TEST(Rect, CentreAndSizeHelpers)
{
    Rect r(0, 0, 10, 20);
    r.setCenter(0, 0);
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.right, 5);
    EXPECT_EQ(r.top, -10);
    EXPECT_EQ(r.bottom, 10);
    // Moves the top left corner and keeps the size, so the centre becomes 100 + 5 and 200 + 10.
    r.setPosition(100, 200);
    EXPECT_EQ(r.getSize(), Vector2(10, 20));
    EXPECT_EQ(r.getCenter(), Vector2(105, 210));
    EXPECT_TRUE(r.containsCenterOf(Rect(104, 209, 106, 211)));
}

TEST(Vector2, NormaliseAndAngles)
{
    Vector2 v(3, 4);
    // Returns the length from before the scaling. A zero vector returns 0 and stays as it is, with
    // no division by its length.
    EXPECT_FLOAT_EQ(v.normalise(), 5);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    Vector2 zero;
    EXPECT_EQ(zero.normalise(), 0);
    EXPECT_EQ(zero, Vector2(0, 0));
    EXPECT_NEAR(Vector2(1, 0).angleTo(Vector2(0, 1)), M_PI / 2, 1e-6);
    // A zero vector has no direction, so the result is not a number and a caller has to expect
    // that.
    EXPECT_TRUE(std::isnan(Vector2(1, 0).angleTo(Vector2(0, 0))));
    EXPECT_EQ(Vector2(1, 2) / 2, Vector2(0.5f, 1));
    EXPECT_EQ(Vector2::min({1, 5}, {3, 2}), Vector2(1, 2));
}

TEST(Sign, ZeroCountsAsPositive)
{
    struct Case {
        float value, sign;
    } cases[] = {{-2, -1}, {-1e-30f, -1}, {0, 1}, {-0.0f, 1}, {1e-30f, 1}, {3, 1}};
    for (const Case& c : cases) EXPECT_EQ(vorl::signOf(c.value), c.sign) << c.value;
}

TEST(Quadratic, RootsAndTheLinearCase)
{
    float t0 = 0, t1 = 0;
    // The roots of (t - 1)(t - 2) come back in ascending order.
    ASSERT_TRUE(vorl::solveQuadratic(1, -3, 2, t0, t1));
    EXPECT_FLOAT_EQ(t0, 1);
    EXPECT_FLOAT_EQ(t1, 2);
    EXPECT_FALSE(vorl::solveQuadratic(1, 0, 1, t0, t1));
    ASSERT_TRUE(vorl::solveQuadratic(0, 2, -4, t0, t1));  // 2t - 4 = 0
    EXPECT_FLOAT_EQ(t0, 2);
    EXPECT_FALSE(vorl::solveQuadratic(0, 0, 1, t0, t1));
}

TEST(SweptCircle, ContactInsideTheWindowOnly)
{
    float t = -1;
    // B at 10 closing at 1 per unit, combined radius 2: contact at t = 8.
    EXPECT_TRUE(vorl::sweptCircleTest({0, 0}, 2, {10, 0}, {-1, 0}, 0, 20, t));
    EXPECT_FLOAT_EQ(t, 8);
    // The same motion as above, but the contact at 8 lies after the window 0 to 5.
    EXPECT_FALSE(vorl::sweptCircleTest({0, 0}, 2, {10, 0}, {-1, 0}, 0, 5, t));
    EXPECT_FALSE(vorl::sweptCircleTest({0, 0}, 2, {10, 0}, {0, 1}, 0, 100, t));
    // Without relative motion, circles that meet already touch from the start
    // of the window; apart, they never do.
    EXPECT_TRUE(vorl::sweptCircleTest({0, 0}, 2, {1, 0}, {0, 0}, 3, 7, t));
    EXPECT_FLOAT_EQ(t, 3);
    // The distance equals the combined radius of 2, and here touching counts.
    EXPECT_TRUE(vorl::sweptCircleTest({0, 0}, 2, {2, 0}, {0, 0}, 0, 7, t));
    EXPECT_FALSE(vorl::sweptCircleTest({0, 0}, 2, {10, 0}, {0, 0}, 0, 100, t));
}

TEST(SweptCircle, AWindowThatOpensDuringTheContactGivesItsEnd)
{
    // B at 10 closing at 1 per unit, combined radius 2: in contact from
    // t0 = 8 to t1 = 12.
    struct Case {
        float tmin, tmax;
        bool contact;
        float time;
    };
    const Case cases[] = {
        {8, 20, true, 8},       // opens at the first touch
        {0, 8, true, 8},        // closes at it
        {10, 20, true, 12},     // opens between the roots
        {12, 20, true, 12},     // opens at the last touch
        {12.5f, 20, false, 0},  // opens after it
    };
    for (const Case& c : cases) {
        float t = -1;
        EXPECT_EQ(vorl::sweptCircleTest({0, 0}, 2, {10, 0}, {-1, 0}, c.tmin, c.tmax, t), c.contact)
            << c.tmin << ".." << c.tmax;
        if (c.contact) EXPECT_FLOAT_EQ(t, c.time) << c.tmin << ".." << c.tmax;
    }
}

TEST(OrientedRect, SeparatingAxes)
{
    vorl::OrientedRect a({0, 0}, {10, 1});
    vorl::OrientedRect b({0, 5}, {1, 1});
    EXPECT_FALSE(a.intersects(b));
    a.setAngle(static_cast<float>(M_PI / 2));  // now tall: reaches y = 10
    EXPECT_TRUE(a.intersects(b));
    b.setAngle(static_cast<float>(M_PI / 4));  // the other's angle changes too
    EXPECT_TRUE(a.intersects(b));
    EXPECT_TRUE(a.intersects(Rect(-1, 8, 1, 12)));
    EXPECT_FALSE(a.intersects(Rect(2, 0, 4, 2)));
    EXPECT_TRUE(a.contains({0, 9.5f}));
    EXPECT_FALSE(a.contains({5, 0}));
    EXPECT_TRUE(a.intersectsCircle({2.5f, 0}, 2));
    EXPECT_FALSE(a.intersectsCircle({3.5f, 0}, 2));
    vorl::Vector2 corners[4];
    vorl::OrientedRect c({0, 0}, {2, 1});
    c.getCorners(corners);
    EXPECT_EQ(corners[0], vorl::Vector2(-2, 1));
    EXPECT_EQ(corners[2], vorl::Vector2(2, -1));
}

TEST(OrientedRect, TurnedCornersFollowBothAxes)
{
    struct Case {
        float angle;
        vorl::Vector2 corners[4];
    };
    // clang-format off
    const Case cases[] = {
        {static_cast<float>(M_PI / 2), {{9, 18}, {9, 22}, {11, 22}, {11, 18}}},
        {static_cast<float>(M_PI / 6),
         {{7.7679492f, 19.8660254f}, {11.2320508f, 21.8660254f}, {12.2320508f, 20.1339746f}, {8.7679492f, 18.1339746f}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        vorl::OrientedRect r({10, 20}, {2, 1});
        r.setAngle(c.angle);
        vorl::Vector2 corners[4];
        r.getCorners(corners);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(corners[i].x, c.corners[i].x, 1e-5) << "angle " << c.angle << ", corner " << i;
            EXPECT_NEAR(corners[i].y, c.corners[i].y, 1e-5) << "angle " << c.angle << ", corner " << i;
        }
    }
}

}  // namespace
