// Points, sizes and rectangles in integer and floating-point flavours.
// Rectangles are stored as top-left corner plus extent; x grows to the right,
// y downwards.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <type_traits>

namespace geom {

// double -> int without undefined behaviour: NaN becomes 0, values past the
// int range are clamped (page boxes of damaged documents can hold anything).
inline int ToIntClamped(double v) {
    if (!(v == v))
        return 0;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(v);
}

inline int RoundToInt(double v) { return ToIntClamped(std::floor(v + 0.5)); }

// Sums of int coordinates are computed in 64 bits so that rectangles near the
// int limits neither overflow nor change sign.
template <typename T>
using Wide = std::conditional_t<std::is_integral_v<T>, long long, T>;

// U converts to T without loss: an integer type no wider than T, as int to
// long long (document coordinates are 64-bit, viewport ones int).
template <typename U, typename T>
constexpr bool WIDENS = std::is_integral_v<U> && std::is_integral_v<T> && sizeof(U) <= sizeof(T) &&
                         !std::is_same_v<U, T>;

}  // namespace geom

template <typename T>
struct Point {
    T x = 0, y = 0;

    Point() = default;
    Point(T x, T y) : x(x), y(y) {}
    template <typename U, typename = std::enable_if_t<geom::WIDENS<U, T>>>
    Point(const Point<U>& o) : x(o.x), y(o.y) {}

    template <typename U>
    Point<U> Convert() const { return Point<U>(static_cast<U>(x), static_cast<U>(y)); }

    // Each coordinate rounded to floor(v + 0.5).
    Point<int> Rounded() const { return Point<int>(geom::RoundToInt(x), geom::RoundToInt(y)); }

    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

template <typename T>
struct Size {
    T dx = 0, dy = 0;

    Size() = default;
    Size(T dx, T dy) : dx(dx), dy(dy) {}
    template <typename U, typename = std::enable_if_t<geom::WIDENS<U, T>>>
    Size(const Size<U>& o) : dx(o.dx), dy(o.dy) {}

    template <typename U>
    Size<U> Convert() const { return Size<U>(static_cast<U>(dx), static_cast<U>(dy)); }

    bool IsEmpty() const { return dx == 0 || dy == 0; }

    bool operator==(const Size& o) const { return dx == o.dx && dy == o.dy; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

template <typename T>
struct Rect {
    T x = 0, y = 0, dx = 0, dy = 0;

    Rect() = default;
    Rect(T x, T y, T dx, T dy) : x(x), y(y), dx(dx), dy(dy) {}
    Rect(Point<T> pt, Size<T> size) : x(pt.x), y(pt.y), dx(size.dx), dy(size.dy) {}
    template <typename U, typename = std::enable_if_t<geom::WIDENS<U, T>>>
    Rect(const Rect<U>& o) : x(o.x), y(o.y), dx(o.dx), dy(o.dy) {}

    // Always yields dx >= 0 and dy >= 0, whatever order the corners come in.
    static Rect FromCorners(T x0, T y0, T x1, T y1) {
        T left = std::min(x0, x1), top = std::min(y0, y1);
        return Rect(left, top, std::max(x0, x1) - left, std::max(y0, y1) - top);
    }
    static Rect FromCorners(Point<T> a, Point<T> b) { return FromCorners(a.x, a.y, b.x, b.y); }
    static Rect FromRECT(const RECT& r) {
        return FromCorners(static_cast<T>(r.left), static_cast<T>(r.top), static_cast<T>(r.right),
                           static_cast<T>(r.bottom));
    }

    bool IsEmpty() const { return dx == 0 || dy == 0; }

    Point<T> TL() const { return Point<T>(x, y); }
    Point<T> BR() const { return Point<T>(x + dx, y + dy); }
    Size<T> GetSize() const { return Size<T>(dx, dy); }

    // All four edges count as inside.
    bool Contains(Point<T> pt) const {
        using W = geom::Wide<T>;
        return x <= pt.x && pt.x <= W(x) + dx && y <= pt.y && pt.y <= W(y) + dy;
    }

    // Rectangles that only touch along an edge or a corner do not intersect:
    // the result is then the all-zero rectangle.
    Rect Intersect(const Rect& o) const {
        using W = geom::Wide<T>;
        W left = std::max<W>(x, o.x), top = std::max<W>(y, o.y);
        W width = std::min<W>(W(x) + dx, W(o.x) + o.dx) - left;
        W height = std::min<W>(W(y) + dy, W(o.y) + o.dy) - top;
        if (width <= 0 || height <= 0)
            return Rect();
        return Rect(static_cast<T>(left), static_cast<T>(top), static_cast<T>(width), static_cast<T>(height));
    }

    // A rectangle with no extent in either direction does not take part:
    // the other one is returned unchanged.
    Rect Union(const Rect& o) const {
        if (dx <= 0 && dy <= 0)
            return o;
        if (o.dx <= 0 && o.dy <= 0)
            return *this;
        using W = geom::Wide<T>;
        W left = std::min<W>(x, o.x), top = std::min<W>(y, o.y);
        W right = std::max<W>(W(x) + dx, W(o.x) + o.dx), bottom = std::max<W>(W(y) + dy, W(o.y) + o.dy);
        return Rect(static_cast<T>(left), static_cast<T>(top), static_cast<T>(right - left),
                    static_cast<T>(bottom - top));
    }

    template <typename U>
    Rect<U> Convert() const {
        return Rect<U>(static_cast<U>(x), static_cast<U>(y), static_cast<U>(dx), static_cast<U>(dy));
    }

    // Each field rounded separately to floor(v + 0.5).
    Rect<int> Rounded() const {
        return Rect<int>(geom::RoundToInt(x), geom::RoundToInt(y), geom::RoundToInt(dx), geom::RoundToInt(dy));
    }

    // Smallest integer rectangle covering this one. The 0.001 tolerance keeps
    // values a hair past an integer (rounding noise of transforms) from adding
    // a whole pixel row or column.
    Rect<int> Enclosing() const {
        return Rect<int>::FromCorners(geom::ToIntClamped(std::floor(x + 0.001)),
                                      geom::ToIntClamped(std::floor(y + 0.001)),
                                      geom::ToIntClamped(std::ceil(x + dx - 0.001)),
                                      geom::ToIntClamped(std::ceil(y + dy - 0.001)));
    }

    RECT ToRECT() const {
        return RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + dx),
                    static_cast<LONG>(y + dy)};
    }

    bool operator==(const Rect& o) const { return x == o.x && y == o.y && dx == o.dx && dy == o.dy; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
};

using PointI = Point<int>;
using PointD = Point<double>;
using SizeI = Size<int>;
using SizeD = Size<double>;
using RectI = Rect<int>;
using RectD = Rect<double>;
// Document pixels: a long document at a large zoom is taller than int counts.
using PointL = Point<long long>;
using SizeL = Size<long long>;
using RectL = Rect<long long>;

// An int and a 64-bit point, size or rectangle compare by value.
template <typename A, typename B, typename = std::enable_if_t<geom::WIDENS<A, B> || geom::WIDENS<B, A>>>
bool operator==(const Point<A>& a, const Point<B>& b) { return Point<long long>(a) == Point<long long>(b); }
template <typename A, typename B, typename = std::enable_if_t<geom::WIDENS<A, B> || geom::WIDENS<B, A>>>
bool operator==(const Size<A>& a, const Size<B>& b) { return Size<long long>(a) == Size<long long>(b); }
template <typename A, typename B, typename = std::enable_if_t<geom::WIDENS<A, B> || geom::WIDENS<B, A>>>
bool operator==(const Rect<A>& a, const Rect<B>& b) { return Rect<long long>(a) == Rect<long long>(b); }

// min if value < min, max if value > max, else value. Requires max >= min.
template <typename T>
inline T ClampValue(T value, T minValue, T maxValue) {
    if (value < minValue)
        return minValue;
    if (value > maxValue)
        return maxValue;
    return value;
}
