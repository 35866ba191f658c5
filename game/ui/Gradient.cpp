/*
 * Multiplies vertex colours by a gradient measured over the vertices' own extent, not the box
 * passed in. ModifyMesh records the settings it used, and Changed compares them with the current
 * ones.
 */
#include "game/ui/Gradient.h"

#include <algorithm>
#include <limits>

bool Gradient::Changed() const { return !(Now() == applied_); }

void Gradient::ModifyMesh(engine::UiVertex* vertices, std::size_t count, const engine::Rect&) {
    // Recorded even for an empty mesh, so that Changed does not keep reporting the same settings.
    applied_ = Now();
    if (count == 0) return;
    const bool vertical = gradientType == GradientType::Vertical;
    auto coordinate = [&](const engine::UiVertex& v) { return vertical ? v.position.y : v.position.x; };
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (std::size_t i = 0; i < count; ++i) {
        lo = std::min(lo, coordinate(vertices[i]));
        hi = std::max(hi, coordinate(vertices[i]));
    }
    const float span = hi - lo;
    for (std::size_t i = 0; i < count; ++i) {
        engine::UiVertex& v = vertices[i];
        // With y from 0 to 40 and Offset 0.25, a vertex at 30 gets 0.75 - 0.25 = 0.5. A zero span
        // counts as 0, avoiding a division by zero.
        const float t = std::clamp((span > 0.0f ? (coordinate(v) - lo) / span : 0.0f) - Offset, 0.0f, 1.0f);
        // Multiplying keeps the vertex's own tint, and alpha is left untouched.
        v.color.r *= EndColor.r + (StartColor.r - EndColor.r) * t;
        v.color.g *= EndColor.g + (StartColor.g - EndColor.g) * t;
        v.color.b *= EndColor.b + (StartColor.b - EndColor.b) * t;
    }
}
