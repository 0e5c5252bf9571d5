#pragma once
// Plane geometry in screen pixels: x to the right, y downward.

namespace vorl {

float squareRoot(float value);
float absValue(float value);
// -1 for a negative value, else 1 (0 gives 1).
float signOf(float value);
float cosine(float radians);
float sine(float radians);

// Whole pixels from a float coordinate, truncated toward zero and held within
// +-kPixelLimit (NaN gives 0): converting a float beyond an int's range is
// undefined, and sums of such a pixel with a picture's size stay inside one.
constexpr int kPixelLimit = 1 << 30;
int toPixel(float value);
int toPixel(double value);

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    Vector2() = default;
    Vector2(float x_, float y_) : x(x_), y(y_) {}
    void set(float x_, float y_)
    {
        x = x_;
        y = y_;
    }

    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const
    {
        const float r = 1.0f / s;
        return {x * r, y * r};
    }
    bool operator!=(const Vector2& o) const { return x != o.x || y != o.y; }
    bool operator==(const Vector2& o) const { return !(*this != o); }
    float& operator[](int i) { return i == 0 ? x : y; }
    float operator[](int i) const { return i == 0 ? x : y; }

    float dot(const Vector2& o) const { return x * o.x + y * o.y; }
    float length() const;
    // Scales to length 1 when longer than 1e-6; returns the length before.
    float normalise();
    // Angle between the vectors in radians; NaN when either has length 0.
    float angleTo(const Vector2& o) const;
    Vector2 swapped() const { return {y, x}; }
    static Vector2 min(const Vector2& a, const Vector2& b);
    static Vector2 max(const Vector2& a, const Vector2& b);
};

inline Vector2 operator*(float s, const Vector2& v) { return v * s; }

// Axis-aligned rectangle, stored top, left, right, bottom; constructed from
// (left, top, right, bottom). Nothing enforces right >= left.
struct Rect {
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Rect() = default;
    Rect(float left_, float top_, float right_, float bottom_) : top(top_), left(left_), right(right_), bottom(bottom_)
    {
    }
    Rect(const Vector2& position, const Vector2& size)
        : top(position.y), left(position.x), right(position.x + size.x), bottom(position.y + size.y)
    {
    }

    void set(float left_, float top_, float right_, float bottom_) { *this = Rect(left_, top_, right_, bottom_); }
    void setSize(float width, float height)
    {
        right = left + width;
        bottom = top + height;
    }
    void setPosition(float x, float y);
    void setPosition(const Vector2& p) { setPosition(p.x, p.y); }
    float getWidth() const { return right - left; }
    float getHeight() const { return bottom - top; }
    Vector2 getSize() const { return {getWidth(), getHeight()}; }
    Vector2 getCenter() const { return {(right - left) * 0.5f + left, (bottom - top) * 0.5f + top}; }
    void setCenter(float x, float y);
    void setCenter(const Vector2& c) { setCenter(c.x, c.y); }

    // Edges inclusive.
    bool contains(const Vector2& p) const { return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom; }
    bool containsCenterOf(const Rect& other) const { return contains(other.getCenter()); }
    // Half-open on both axes: rectangles that only share an edge do not meet.
    bool intersects(const Rect& other) const;
    // Touching does not count.
    bool intersectsCircle(const Vector2& centre, float radius) const;
};

// Roots of a t^2 + b t + c = 0 with t0 <= t1; false without real roots.
// With a = 0 the answer for a linear equation (both roots the same) or false.
bool solveQuadratic(float a, float b, float c, float& t0, float& t1);

// Contact of two moving circles: first centre a, combined radius r, second
// centre b, relative velocity v, in the time window [tmin, tmax].
bool sweptCircleTest(const Vector2& a, float r, const Vector2& b, const Vector2& v, float tmin, float tmax,
                     float& time);

// A rotated rectangle with a separating-axis overlap test.
class OrientedRect {
public:
    OrientedRect(const Vector2& centre, const Vector2& halfExtents);

    void setAngle(float radians);
    float getAngle() const { return angle_; }
    void setCentre(const Vector2& c) { centre_ = c; }
    const Vector2& getCentre() const { return centre_; }
    const Vector2& getHalfExtents() const { return halfExtents_; }
    const Vector2& getFirstAxis()
    {
        updateAxes();
        return axis1_;
    }
    const Vector2& getSecondAxis()
    {
        updateAxes();
        return axis2_;
    }

    void updateAxes();
    // c - w a - h b, c + w a - h b, c + w a + h b, c - w a + h b.
    void getCorners(Vector2 corners[4]);
    // Touching counts as intersecting.
    bool intersects(OrientedRect& other);
    bool intersects(const Rect& rect);
    bool contains(const Vector2& point);
    bool intersectsCircle(const Vector2& centre, float radius);

private:
    Vector2 centre_;
    Vector2 halfExtents_;
    Vector2 axis1_{1.0f, 0.0f};
    Vector2 axis2_{0.0f, -1.0f};
    float angle_ = 0.0f;
    bool axesDirty_ = false;
};

}  // namespace vorl
