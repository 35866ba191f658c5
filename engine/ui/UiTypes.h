#pragma once
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// An axis-aligned rectangle of the canvas: y grows upwards, as anchors and pivots count.
struct Rect {
    Vector2 min{0.0f};
    Vector2 max{0.0f};

    static Rect FromSize(Vector2 origin, Vector2 size) { return {origin, origin + size}; }
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    Rect Intersect(const Rect& o) const {
        Rect r{glm::max(min, o.min), glm::min(max, o.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    bool operator==(const Rect&) const = default;
};

// How a node's own layout space maps onto the canvas: a linear part (scale, and the rotation
// about the screen's normal that clips and scripts give interface parts) then a shift.
// x and y are where the unit axes of the node's space land.
struct UiMap {
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};
    Vector2 offset{0.0f};

    Vector2 Apply(Vector2 p) const { return ApplyVector(p) + offset; }
    Vector2 ApplyVector(Vector2 v) const { return x * v.x + y * v.y; }
    // The canvas box the mapped rectangle covers (itself when nothing turns).
    Rect Apply(const Rect& r) const {
        const Vector2 corners[4] = {Apply(r.min), Apply({r.max.x, r.min.y}), Apply(r.max), Apply({r.min.x, r.max.y})};
        Rect bounds{corners[0], corners[0]};
        for (const Vector2& c : corners) {
            bounds.min = glm::min(bounds.min, c);
            bounds.max = glm::max(bounds.max, c);
        }
        return bounds;
    }
    Vector2 Inverse(Vector2 p) const { return InverseVector(p - offset); }
    // A squashed-flat map (a scale of 0) sends everything to the origin of the node's space.
    Vector2 InverseVector(Vector2 v) const {
        const float det = x.x * y.y - y.x * x.y;
        if (std::abs(det) < 1e-12f) return Vector2(0.0f);
        return Vector2(v.x * y.y - v.y * y.x, x.x * v.y - x.y * v.x) / det;
    }
    // How much one unit of the node's space grows along each of its own axes.
    Vector2 scale() const { return {glm::length(x), glm::length(y)}; }
    // This map applied after `inner`.
    UiMap Of(const UiMap& inner) const { return {ApplyVector(inner.x), ApplyVector(inner.y), Apply(inner.offset)}; }
    bool operator==(const UiMap&) const = default;
};

}  // namespace engine
