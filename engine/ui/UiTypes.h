#pragma once
#include "engine/core/Math.h"

#include <algorithm>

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

// A scale then a shift: how a node's own layout space maps onto the canvas.
struct UiMap {
    Vector2 scale{1.0f};
    Vector2 offset{0.0f};
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const { return {Apply(r.min), Apply(r.max)}; }
    Vector2 Inverse(Vector2 p) const { return (p - offset) / scale; }
};

}  // namespace engine
