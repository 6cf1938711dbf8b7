/*
 * Provides plain value types that are copied freely and own nothing, with most operations usable
 * at compile time. Rectangles are built from a point and a size, and the affine transform maps
 * points, directions and whole rectangles between coordinate spaces. Transforms are chained with
 * concat or the product operator, which take their operands in opposite order. Equality operators
 * compare floats exactly, so computed values may need a tolerance instead.
 */
#pragma once
// The small value types of the 2D engine: points, sizes, rectangles, colours and the affine
// transform that places a node in its parent. Coordinates are y-up with the origin bottom-left.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: dividing by 0 gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { return *this = *this + o; }
    Vec2& operator-=(const Vec2& o) { return *this = *this - o; }
    Vec2& operator*=(float s) { return *this = *this * s; }
    Vec2& operator/=(float s) { return *this = *this / s; }
    // Exact comparison; use fuzzyEquals for results of arithmetic.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths: (3, 4) gives 25, so test it
    // against a squared limit.
    [[nodiscard]] constexpr float lengthSquared() const { return x * x + y * y; }
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    // Zero for perpendicular vectors, negative when they point more than a quarter turn apart.
    [[nodiscard]] constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // This vector scaled to length 1; the zero vector stays zero.
    [[nodiscard]] Vec2 getNormalized() const {
        float l = length();
        // The test avoids 0 / 0, which would put NaN in both coordinates. (3, 4) becomes (0.6,
        // 0.8).
        return l > 0.f ? Vec2(x / l, y / l) : Vec2();
    }
    void normalize() { *this = getNormalized(); }
    // True when both coordinates are within eps of the other's.
    [[nodiscard]] bool fuzzyEquals(const Vec2& o, float eps) const {
        // The tolerance applies to each axis alone, so the accepted area is a square with its
        // edges included, not a circle.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    // Only declared here, because the type is still incomplete inside its own body; the values
    // follow the struct.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
};
// Being inline, these constants can sit in a header included by many sources without duplicate
// definitions.
inline constexpr Vec2 Vec2::ZERO{0.f, 0.f};
inline constexpr Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline constexpr Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
// Lets the factor stand on the left as well, as in 2.f * v.
inline constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.f;
    float height = 0.f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    [[nodiscard]] constexpr bool equals(const Size& o) const { return *this == o; }

    static const Size ZERO;
};
inline constexpr Size Size::ZERO{0.f, 0.f};

// An origin at the minimum corner plus a size. Nothing enforces a size of 0 or more, and the
// methods below take the origin as the minimum.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    [[nodiscard]] constexpr float getMinX() const { return origin.x; }
    [[nodiscard]] constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] constexpr float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float getMinY() const { return origin.y; }
    [[nodiscard]] constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] constexpr float getMaxY() const { return origin.y + size.height; }
    // Edges included.
    [[nodiscard]] constexpr bool containsPoint(const Vec2& p) const {
        // A rectangle of size 0 still contains its own origin, and one with a negative width or
        // height contains no point. Two rectangles sharing an edge both contain the points on it.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch.
    [[nodiscard]] constexpr bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart only if one lies wholly past the other on some axis. The strict
        // comparisons make a shared edge count as a meeting: x ranges 0..2 and 2..4 intersect if
        // the y ranges do too.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    [[nodiscard]] Rect unionWithRect(const Rect& r) const {
        // An empty rectangle is not ignored but counts as a point: joining ZERO with (5, 5, 2, 2)
        // gives (0, 0, 7, 7). Start a running union from the first real rectangle, not from ZERO.
        float x0 = std::min(getMinX(), r.getMinX());
        float y0 = std::min(getMinY(), r.getMinY());
        float x1 = std::max(getMaxX(), r.getMaxX());
        float y1 = std::max(getMaxY(), r.getMaxY());
        // The far edges are turned back into a size, since the constructor takes width and height
        // rather than a second corner.
        return {x0, y0, x1 - x0, y1 - y0};
    }
    [[nodiscard]] constexpr bool equals(const Rect& r) const { return origin == r.origin && size == r.size; }
    constexpr bool operator==(const Rect& r) const { return equals(r); }
    constexpr bool operator!=(const Rect& r) const { return !equals(r); }

    static const Rect ZERO;
};
inline constexpr Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};

struct Color3B {
    // A default colour is white, not black.
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW, ORANGE, MAGENTA;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};

// Declared early because Color4B's converting constructor names it before its definition.
struct Color4F;

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr Color4B(const Color3B& c, uint8_t a_) : r(c.r), g(c.g), b(c.b), a(a_) {}
    // Explicit because it loses precision. The body comes after Color4F, whose members it needs.
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, BLACK, GRAY, RED, GREEN, BLUE, YELLOW;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};

struct Color4F {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 255 becomes exactly 1. Converting the result back to bytes
    // restores the original values.
    explicit constexpr Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }

    static const Color4F WHITE, BLACK;
};
inline constexpr Color4F Color4F::WHITE{1.f, 1.f, 1.f, 1.f};
inline constexpr Color4F Color4F::BLACK{0.f, 0.f, 0.f, 1.f};

inline Color4B::Color4B(const Color4F& c)
    : r(static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.f, 1.f) * 255.f))),
      g(static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.f, 1.f) * 255.f))),
      b(static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.f, 1.f) * 255.f))),
      a(static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.f, 1.f) * 255.f))) {}

// A 2D affine transform mapping (x, y) to (a*x + c*y + tx, b*x + d*y + ty).
struct AffineTransform {
    // (a, b) is where the x axis unit vector lands and (c, d) where the y axis one lands. The
    // defaults leave points unchanged.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float a_, float b_, float c_, float d_, float tx_, float ty_)
        : a(a_), b(b_), c(c_), d(d_), tx(tx_), ty(ty_) {}

    static const AffineTransform IDENTITY;

    static constexpr AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by `radians` counter-clockwise (y-up).
    static AffineTransform rotation(float radians) {
        float cs = std::cos(radians), sn = std::sin(radians);
        // A quarter turn has cs = 0 and sn = 1, so (1, 0) lands on (0, 1), apart from rounding.
        return {cs, sn, -sn, cs, 0, 0};
    }

    // The transform that applies `first`, then `then`.
    static constexpr AffineTransform concat(const AffineTransform& first, const AffineTransform& then) {
        // Order matters. Scaling by 2 and then moving by (10, 0) takes (1, 0) to (12, 0); moving
        // first and then scaling takes it to (22, 0), because the first translation also passes
        // through the second transform.
        return {first.a * then.a + first.b * then.c,
                first.a * then.b + first.b * then.d,
                first.c * then.a + first.d * then.c,
                first.c * then.b + first.d * then.d,
                first.tx * then.a + first.ty * then.c + then.tx,
                first.tx * then.b + first.ty * then.d + then.ty};
    }
    // Matrix product: (this * o) applies `o` first, then this (parentToWorld * nodeToParent).
    [[nodiscard]] constexpr AffineTransform multiply(const AffineTransform& o) const {
        // The operands are swapped because the right-hand transform acts first, as with matrices
        // and column vectors.
        return concat(o, *this);
    }
    constexpr AffineTransform operator*(const AffineTransform& o) const { return multiply(o); }

    // The inverse; a singular transform yields the identity.
    [[nodiscard]] AffineTransform invert() const {
        float det = a * d - b * c;
        // A zero determinant means the area collapses, for example at scale 0, and no inverse
        // exists. Callers get the identity with no sign of failure, so they must test for this
        // case themselves if it matters. The check also covers infinite and NaN determinants.
        if (det == 0.f || !std::isfinite(det)) return IDENTITY;
        float inv = 1.f / det;
        // The translation is undone through the inverted axes. Scale 2 with tx = 10 has
        // determinant 4 and inverts to scale 0.5 with tx = -5, which takes 12 back to 1.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    [[nodiscard]] constexpr Vec2 applyToPoint(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    [[nodiscard]] constexpr Vec2 applyToVector(const Vec2& v) const {
        // Leaves out the translation, so use it for directions and movements; a position needs
        // applyToPoint.
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // The axis-aligned bounding box of the transformed rectangle.
    [[nodiscard]] Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since a rotation or a negative scale can make any of them
        // the extreme one. A quarter turn takes (0, 0, 2, 1) to (-1, 0, 1, 2).
        Vec2 p[4] = {applyToPoint({r.getMinX(), r.getMinY()}), applyToPoint({r.getMaxX(), r.getMinY()}),
                     applyToPoint({r.getMinX(), r.getMaxY()}), applyToPoint({r.getMaxX(), r.getMaxY()})};
        // The bounds start at a real corner rather than at 0, which would stretch the box to the
        // origin.
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    [[nodiscard]] constexpr bool isIdentity() const {
        // Exact test: a transform multiplied by its inverse may miss the identity by a rounding
        // error and fail here.
        return a == 1.f && b == 0.f && c == 0.f && d == 1.f && tx == 0.f && ty == 0.f;
    }
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};
inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

} // namespace engine
