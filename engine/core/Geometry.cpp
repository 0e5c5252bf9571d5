/*
 * Computes the overlap, containment and contact-time tests for rectangles, circles and rotated
 * rectangles, along with the scalar and vector helpers they build on. Tests on an OrientedRect
 * first refresh its axes, which setAngle only marks as stale, and then work with projections onto
 * those axes. Its circle test moves the centre into the rectangle's own frame and reuses
 * Rect::intersectsCircle, while sweptCircleTest reduces motion to solveQuadratic.
 */
#include "engine/core/Geometry.h"

#include <algorithm>
#include <cmath>

namespace vorl {

float squareRoot(float value) { return std::sqrt(value); }
float absValue(float value) { return std::fabs(value); }
float signOf(float value) { return value < 0.0f ? -1.0f : 1.0f; }
float cosine(float radians) { return std::cos(radians); }
float sine(float radians) { return std::sin(radians); }

int toPixel(double value)
{
    // NaN must go first: it compares false with both limits, so clamp would pass it on to the
    // cast.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, -static_cast<double>(kPixelLimit), static_cast<double>(kPixelLimit)));
}

int toPixel(float value) { return toPixel(static_cast<double>(value)); }

float Vector2::length() const { return squareRoot(x * x + y * y); }

float Vector2::normalise()
{
    const float len = length();
    // Shorter vectors stay as they are, which avoids dividing by zero. (3, 4) becomes about (0.6,
    // 0.8) and 5 is returned.
    if (len > 1e-6f) {
        const float r = 1.0f / len;
        x *= r;
        y *= r;
    }
    return len;
}

float Vector2::angleTo(const Vector2& o) const { return std::acos(dot(o) / (length() * o.length())); }

Vector2 Vector2::min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }
Vector2 Vector2::max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

void Rect::setPosition(float x, float y)
{
    // The size is derived from the edges, so it is read before they are overwritten.
    const float w = getWidth();
    const float h = getHeight();
    left = x;
    top = y;
    right = x + w;
    bottom = y + h;
}

void Rect::setCenter(float x, float y)
{
    const float w = getWidth();
    const float h = getHeight();
    left = x - w / 2;
    right = x + w / 2;
    top = y - h / 2;
    bottom = y + h / 2;
}

bool Rect::intersects(const Rect& o) const
{
    // Spans overlap when either one's start lies inside the other. For 0..10 and 10..20 the test
    // 10 < 10 fails, so a shared edge is no overlap.
    const bool horizontal = (o.left <= left && left < o.right) || (left <= o.left && o.left < right);
    const bool vertical = (o.top <= top && top < o.bottom) || (top <= o.top && o.top < bottom);
    return horizontal && vertical;
}

bool Rect::intersectsCircle(const Vector2& p, float r) const
{
    const float hx = getWidth() / 2;
    const float hy = getHeight() / 2;
    const Vector2 d = p - getCenter();
    if (-hx <= d.x && d.x <= hx && -hy <= d.y && d.y <= hy) return true;
    if (-hx < d.x && d.x < hx) return absValue(d.y) < hy + r;
    if (-hy < d.y && d.y < hy) return absValue(d.x) < hx + r;
    // Only the corner regions are left, so the nearest corner decides. With half sizes 10 and 5
    // and d = (13, 9), the corner is (10, 5) and the distance 5, which a radius of 5 does not
    // meet.
    const Vector2 corner(signOf(d.x) * hx, signOf(d.y) * hy);
    return (d - corner).length() < r;
}

bool solveQuadratic(float a, float b, float c, float& t0, float& t1)
{
    if (a == 0.0f) {
        // Linear: one root, or none (or every t) when b is 0 too.
        if (b == 0.0f) return false;
        t0 = t1 = -c / b;
        return true;
    }
    const float d = b * b - 4 * a * c;
    if (d < 0) return false;
    const float s = squareRoot(d);
    const float q = 1.0f / (2 * a);
    t0 = (-b - s) * q;
    t1 = (s - b) * q;
    // A negative a makes q negative and reverses the roots: a = -1, b = 0, c = 4 gives 2 and -2
    // before the swap.
    if (t0 > t1) std::swap(t0, t1);
    return true;
}

bool sweptCircleTest(const Vector2& a, float r, const Vector2& b, const Vector2& v, float tmin, float tmax, float& time)
{
    const Vector2 d = b - a;
    const float c = d.dot(d) - r * r;
    if (v.dot(v) == 0.0f) {
        // No relative motion: in contact for the whole window exactly when
        // the circles meet already.
        if (c > 0.0f || tmin > tmax) return false;
        time = tmin;
        return true;
    }
    float t0 = 0;
    float t1 = 0;
    // Solves |d + v t| = r, with b moving relative to a. For r = 5, d = (20, 0) and v = (-5, 0)
    // the circles meet from t = 3 to t = 5.
    if (!solveQuadratic(v.dot(v), 2 * d.dot(v), c, t0, t1)) return false;
    if (tmax < t0 || tmin > t1) return false;
    time = t0 < tmin ? t1 : t0;
    return true;
}

OrientedRect::OrientedRect(const Vector2& centre, const Vector2& halfExtents)
    : centre_(centre), halfExtents_(halfExtents)
{
}

void OrientedRect::setAngle(float radians)
{
    angle_ = radians;
    // The sine and cosine are put off until the axes are next needed, so several angle changes in
    // a row cost one update.
    axesDirty_ = true;
}

void OrientedRect::updateAxes()
{
    if (!axesDirty_) return;
    axis1_.set(cosine(angle_), sine(angle_));
    // The second axis is perpendicular to the first; at angle 0 it is (0, -1), up the screen,
    // matching the member's initial value.
    axis2_.set(sine(angle_), -cosine(angle_));
    axesDirty_ = false;
}

void OrientedRect::getCorners(Vector2 corners[4])
{
    updateAxes();
    const Vector2 wa = axis1_ * halfExtents_.x;
    const Vector2 hb = axis2_ * halfExtents_.y;
    // At angle 0 with half extents (2, 1) the corners run (-2, 1), (2, 1), (2, -1), (-2, -1) from
    // the centre.
    corners[0] = centre_ - wa - hb;
    corners[1] = centre_ + wa - hb;
    corners[2] = centre_ + wa + hb;
    corners[3] = centre_ - wa + hb;
}

bool OrientedRect::intersects(OrientedRect& other)
{
    // Both rectangles' axes are refreshed: a stale angle on the other would
    // test against old axes.
    updateAxes();
    other.updateAxes();
    const Vector2& a1 = axis1_;
    const Vector2& a2 = axis2_;
    const Vector2& b1 = other.axis1_;
    const Vector2& b2 = other.axis2_;
    const float w1 = halfExtents_.x, h1 = halfExtents_.y;
    const float w2 = other.halfExtents_.x, h2 = other.halfExtents_.y;
    const Vector2 d = centre_ - other.centre_;
    const float a1b1 = absValue(a1.dot(b1)), a1b2 = absValue(a1.dot(b2));
    const float a2b1 = absValue(a2.dot(b1)), a2b2 = absValue(a2.dot(b2));
    // On each of the four axes, the centre distance is compared with the sum of both half extents
    // projected there; one gap proves separation. Two squares of half extent 1, one turned 45
    // degrees, reach 1 + 1.414 = 2.414 along the first's axis.
    if (absValue(d.dot(a1)) > w1 + w2 * a1b1 + h2 * a1b2) return false;
    if (absValue(d.dot(a2)) > h1 + w2 * a2b1 + h2 * a2b2) return false;
    if (absValue(d.dot(b1)) > w2 + w1 * a1b1 + h1 * a2b1) return false;
    if (absValue(d.dot(b2)) > h2 + w1 * a1b2 + h1 * a2b2) return false;
    return true;
}

bool OrientedRect::intersects(const Rect& rect)
{
    // The temporary keeps angle 0, so its initial axes already fit an upright rectangle.
    OrientedRect other(rect.getCenter(), Vector2(rect.getWidth() / 2, rect.getHeight() / 2));
    return intersects(other);
}

namespace {

// The point in the rectangle's own frame: offsets along its two axes.
Vector2 toLocal(const Vector2& point, const Vector2& centre, const Vector2& a1, const Vector2& a2)
{
    const Vector2 d = point - centre;
    return {d.dot(a1), d.dot(a2)};
}

}  // namespace

bool OrientedRect::contains(const Vector2& point)
{
    updateAxes();
    const Vector2 local = toLocal(point, centre_, axis1_, axis2_);
    return absValue(local.x) <= halfExtents_.x && absValue(local.y) <= halfExtents_.y;
}

bool OrientedRect::intersectsCircle(const Vector2& centre, float radius)
{
    updateAxes();
    const Vector2 local = toLocal(centre, centre_, axis1_, axis2_);
    // In local coordinates the rectangle is upright and centred on the origin. The axes have unit
    // length, so the radius needs no scaling.
    const Rect own(-halfExtents_.x, -halfExtents_.y, halfExtents_.x, halfExtents_.y);
    return own.intersectsCircle(local, radius);
}

}  // namespace vorl
