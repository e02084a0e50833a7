/*
 * Point arithmetic, hit tests and overlaps on the two rectangle forms. A Rect's far edge is origin
 * + size - 1, while Corners stores that edge itself, so converting subtracts or adds one. The
 * functions share no state; each takes its operands and returns a new value.
 */
#include "engine/widget_geometry.h"

#include <algorithm>

Point PointAdd(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }

Point PointSub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }

Point PointAddScalar(Point p, int32_t v) { return {p.x + v, p.y + v}; }

Point PointDiv(Point p, int32_t v) { return {p.x / v, p.y / v}; }

bool PointEquals(Point a, Point b) { return a.x == b.x && a.y == b.y; }

Corners Rect::ToCorners() const {
    Corners c;
    c.x0 = origin.x;
    c.y0 = origin.y;
    // Without the zero case x1 would be x - 1, and the swap below would turn an empty width into
    // two columns.
    c.x1 = size.x == 0 ? origin.x : origin.x + size.x - 1;
    c.y1 = size.y == 0 ? origin.y : origin.y + size.y - 1;
    // A negative size needs this: x 10 with width -3 gives x1 = 6, swapped to 6..10.
    if (c.x0 > c.x1) std::swap(c.x0, c.x1);
    if (c.y0 > c.y1) std::swap(c.y0, c.y1);
    return c;
}

Rect RectOffset(Rect r, Point p) {
    r.origin = PointAdd(r.origin, p);
    return r;
}

Rect CornersToRect(const Corners& c) {
    Rect r;
    // Both corners count, so 3..7 is 5 wide. An empty Rect does not survive the round trip: its
    // zero width comes back as 1.
    r.SetXYWH(c.x0, c.y0, c.x1 - c.x0 + 1, c.y1 - c.y0 + 1);
    return r;
}

bool PointInRect(Point p, const Rect& r) {
    if (r.IsEmpty()) return false;
    return r.origin.x <= p.x && p.x <= r.origin.x + r.size.x - 1 && r.origin.y <= p.y &&
           p.y <= r.origin.y + r.size.y - 1;
}

bool PointOutsideRect(Point p, const Rect& r) { return !PointInRect(p, r); }

Rect RectIntersect(const Rect& a, const Rect& b) {
    Rect overlap;
    if (a.IsEmpty() || b.IsEmpty()) return overlap;
    int32_t x0 = std::max(a.origin.x, b.origin.x);
    int32_t y0 = std::max(a.origin.y, b.origin.y);
    // These ends are exclusive, so 0..4 and a neighbour starting at 5 give x0 = x1 = 5: no
    // overlap.
    int32_t x1 = std::min(a.origin.x + a.size.x, b.origin.x + b.size.x);
    int32_t y1 = std::min(a.origin.y + a.size.y, b.origin.y + b.size.y);
    if (x0 >= x1 || y0 >= y1) return overlap;
    overlap.SetXYWH(x0, y0, x1 - x0, y1 - y0);
    return overlap;
}

Corners CornersIntersect(const Corners& a, const Corners& b) {
    Corners o;
    o.x0 = std::max(a.x0, b.x0);
    o.y0 = std::max(a.y0, b.y0);
    o.x1 = std::min(a.x1, b.x1);
    o.y1 = std::min(a.y1, b.y1);
    // Inclusive corners, so equal values still share one column or row; only a strict crossing is
    // empty.
    if (o.x0 > o.x1 || o.y0 > o.y1) return Corners{};
    return o;
}

bool CornersContain(const Corners& outer, const Corners& inner) {
    return outer.x0 <= inner.x0 && inner.x0 <= outer.x1 && outer.y0 <= inner.y0 && inner.y0 <= outer.y1 &&
           outer.x0 <= inner.x1 && inner.x1 <= outer.x1 && outer.y0 <= inner.y1 && inner.y1 <= outer.y1;
}
