/*
 * Converts between a value and a horizontal position in the slider's box. Presses and drags pass
 * through SetFromPointer to SetValue, which clamps, moves the fill and handle, and then notifies.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

float Slider::normalizedValue() const {
    // Equal or reversed limits give 0, which avoids dividing by zero.
    return maxValue > minValue ? (value_ - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValueWithoutNotify(float value) {
    // The limits are sorted first because std::clamp requires low <= high.
    value_ = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float before = value_;
    SetValueWithoutNotify(value);
    // Compared after clamping, so dragging on past an end does not notify again.
    if (value_ != before) InvokeAll(onValueChanged, gameObject().name.c_str());
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    SetFromPointer(event);
}

void Slider::OnDrag(const PointerEvent& event) {
    // Checked at each event, since the slider may be locked in the middle of a drag.
    if (AcceptsPointer()) SetFromPointer(event);
}

void Slider::SetFromPointer(const PointerEvent& event) {
    auto* box = gameObject().GetComponent<RectTransform>();
    if (!box) return;
    const Rect r = box->canvasRect();
    if (r.width() <= 0.0f) return;
    // For a box from 100 to 300, a pointer at 250 gives 0.75, or 7.5 with limits 0 and 10.
    const float t = std::clamp((event.position.x - r.min.x) / r.width(), 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0.0f, 0.0f};
        fillRect->anchorMax = {t, 1.0f};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, 0.5f};
        handleRect->anchorMax = {t, 0.5f};
        handleRect->anchoredPosition = {0.0f, 0.0f};
    }
}

}  // namespace engine
