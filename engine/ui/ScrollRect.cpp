/*
 * Scrolls a content box by writing its anchoredPosition, during a drag and after it. OnBeginDrag
 * stores the starting points OnDrag measures from, and the dragging flag tells LateUpdate whether
 * to measure the speed or to apply it. Once the drag ends, that speed feeds the spring back from
 * an end or the glide. Overshoot supplies the distance to correct in both phases.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {
namespace {

// Rubber band: the further beyond the end, the less the content follows.
float Resist(float overshoot, float viewSize) {
    // The result keeps the sign and stays below the view's size. In a view of 400, an overshoot of
    // 100 gives (1 - 1 / 1.1375) * 400, about 48.
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / viewSize + 1.0f)) * viewSize * (overshoot < 0 ? -1.0f : 1.0f);
}

}  // namespace

Vector2 ScrollRect::Overshoot() const {
    auto* view = gameObject().GetComponent<RectTransform>();
    if (!content || !view) return Vector2(0.0f);
    const Rect v = view->rect();
    // Computed afresh rather than read from the last layout, so OnDrag sees the move it has just
    // made. This takes the view's box as the content's parent box.
    const Rect c = content->RectIn(v);
    Vector2 out(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float low = c.min[axis] - v.min[axis];   // > 0: a gap at the low end
        const float high = c.max[axis] - v.max[axis];  // < 0: a gap at the high end
        // Content 300 high in a view of 400 with its top 20 below the view's top gives high = -20;
        // subtracting that lifts it into place.
        if (c.size()[axis] <= v.size()[axis]) {
            // Shorter than the view: it rests against the top (or the left).
            out[axis] = axis == 1 ? high : low;
        } else if (low > 0.0f) {
            out[axis] = low;
        } else if (high < 0.0f) {
            out[axis] = high;
        }
    }
    if (!horizontal) out.x = 0.0f;
    if (!vertical) out.y = 0.0f;
    return out;
}

// A press stops a glide at once, even if no drag follows.
void ScrollRect::OnPointerDown(const PointerEvent&) { velocity_ = Vector2(0.0f); }
void ScrollRect::OnPointerUp(const PointerEvent&) {}

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!content) return;
    dragging_ = true;
    velocity_ = Vector2(0.0f);
    dragStartContent_ = content->anchoredPosition;
    dragStartPointer_ = event.position;
    lastContent_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    if (!content || !dragging_) return;
    auto* view = gameObject().GetComponent<RectTransform>();
    const Vector2 pointerMove = event.position - dragStartPointer_;
    // The move is measured from the start of the drag, so the resistance of earlier events does
    // not pile up. The pointer is in canvas coordinates and must be brought into the view's layout
    // space, which may be scaled or turned.
    Vector2 move = view ? view->map().InverseVector(pointerMove) : pointerMove;
    if (!horizontal) move.x = 0.0f;
    if (!vertical) move.y = 0.0f;
    content->anchoredPosition = dragStartContent_ + move;
    const Vector2 over = Overshoot();
    const Vector2 viewSize = view ? view->rect().size() : Vector2(1.0f);
    // Swaps the raw overshoot for the resisted one: 100 beyond the end in a view of 400 is pulled
    // back by about 52.
    for (int axis = 0; axis < 2; ++axis)
        if (over[axis] != 0.0f) content->anchoredPosition[axis] += Resist(over[axis], viewSize[axis]) - over[axis];
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    const float dt = engine().time().unscaledDeltaTime;
    // The drag speed below is divided by dt.
    if (dt <= 0.0f) return;
    if (dragging_) {
        // Measured every frame, not only when the finger moves: a finger held still before
        // letting go leaves no speed behind.
        velocity_ = glm::mix(velocity_, (content->anchoredPosition - lastContent_) / dt, 0.5f);
        lastContent_ = content->anchoredPosition;
        return;
    }
    const Vector2 over = Overshoot();
    for (int axis = 0; axis < 2; ++axis) {
        if (over[axis] != 0.0f) {
            // Spring back, critically damped: about `elasticity` seconds to rest.
            float current = content->anchoredPosition[axis];
            // Removing the overshoot gives the resting position; the speed left from the drag
            // carries into the spring.
            const float target = current - over[axis];
            float speed = velocity_[axis];
            const float omega = 2.0f / std::max(elasticity, 1e-3f);
            const float x = omega * dt;
            const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
            const float change = current - target;
            const float temp = (speed + omega * change) * dt;
            speed = (speed - omega * temp) * decay;
            current = target + (change + temp) * decay;
            content->anchoredPosition[axis] = current;
            velocity_[axis] = speed;
        } else if (inertia) {
            // Raising the rate to dt makes the slowing independent of the frame rate: two steps of
            // 1/60 second equal one of 1/30. The cut-off below ends the endless tail of tiny
            // speeds.
            velocity_[axis] *= std::pow(decelerationRate, dt);
            if (std::abs(velocity_[axis]) < 1.0f) velocity_[axis] = 0.0f;
            content->anchoredPosition[axis] += velocity_[axis] * dt;
        } else {
            velocity_[axis] = 0.0f;
        }
    }
}

}  // namespace engine
