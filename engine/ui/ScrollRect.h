#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A view that scrolls its content by dragging: beyond the ends the content follows the finger
// with resistance and springs back (elasticity); let go, it glides on and slows down (inertia).
// Its own box is the viewport; put a RectMask on it to hide what is outside. Runs in real
// time, so lists scroll while the game is paused.
class ScrollRect : public Behaviour<ScrollRect>, public IPointerHandler, public IDragHandler {
public:
    Ref<RectTransform> content;
    bool horizontal = false;
    bool vertical = true;
    float elasticity = 0.1f;        // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second

    Vector2 velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void LateUpdate() override;

    // How far the content lies beyond the viewport's ends (0 when inside), canvas units.
    Vector2 Overshoot() const;

private:
    Vector2 Offset() const;
    Vector2 velocity_{0.0f};
    bool dragging_ = false;
    Vector2 dragStartContent_{0.0f};
    Vector2 dragStartPointer_{0.0f};
    Vector2 lastContent_{0.0f};  // where the content was at the last frame of a drag
};

}  // namespace engine
