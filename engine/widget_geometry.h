// Points and rectangles: everything on screen is measured in them.
//
// A Rect is an origin and a size; a rectangle with a zero width or height is
// empty. Its corner form (Corners) holds both corners inclusive, ordered so
// that x0 <= x1 and y0 <= y1; the all-zero corner rectangle stands for "no
// overlap".
#pragma once

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    void SetBoth(int32_t v) { x = y = v; }
    void Set(int32_t nx, int32_t ny) {
        x = nx;
        y = ny;
    }
    void Copy(const Point& other) { *this = other; }
};

Point PointAdd(Point a, Point b);
Point PointSub(Point a, Point b);
Point PointAddScalar(Point p, int32_t v);  // v added to both
Point PointDiv(Point p, int32_t v);        // both divided, truncating towards zero
bool PointEquals(Point a, Point b);

struct Corners {
    int32_t x0 = 0;
    int32_t y0 = 0;
    int32_t x1 = 0;
    int32_t y1 = 0;

    bool IsZero() const { return x0 == 0 && y0 == 0 && x1 == 0 && y1 == 0; }
};

struct Rect {
    Point origin;
    Point size;  // width, height

    void Set(int32_t v) { SetAll(v); }
    void SetAll(int32_t v) {
        origin.SetBoth(v);
        size.SetBoth(v);
    }
    void Clear() { SetAll(0); }
    void SetPoints(Point o, Point s) {
        origin = o;
        size = s;
    }
    void SetXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
        origin.Set(x, y);
        size.Set(w, h);
    }
    void Copy(const Rect& other) { *this = other; }
    bool IsEmpty() const { return size.x == 0 || size.y == 0; }
    // (x, y)-(x + w - 1, y + h - 1); a zero size gives x1 = x, y1 = y.
    Corners ToCorners() const;
};

Rect RectOffset(Rect r, Point p);  // origin moved by p
Rect CornersToRect(const Corners& c);

// Inside when r is not empty and x <= p.x <= x + w - 1, y <= p.y <= y + h - 1.
bool PointInRect(Point p, const Rect& r);
bool PointOutsideRect(Point p, const Rect& r);

// The overlap of two rectangles; all zero when either is empty or they do
// not overlap.
Rect RectIntersect(const Rect& a, const Rect& b);
// The overlap of two corner rectangles; all zero when they do not overlap.
Corners CornersIntersect(const Corners& a, const Corners& b);
// True when both corners of `inner` lie inside `outer`.
bool CornersContain(const Corners& outer, const Corners& inner);
