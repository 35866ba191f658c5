#pragma once
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <vector>

namespace engine {

// A value between minValue and maxValue set by dragging along its box (left to right). The
// fill box grows to the value and the handle sits at it; onValueChanged is called by name
// after every change made by the player.
class Slider : public Behaviour<Slider, Selectable>, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<UiCall> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // From code: no callback (as a page showing a stored value).
    void SetValueWithoutNotify(float value);
    // As the player does: callbacks when it changed.
    void SetValue(float value);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

private:
    void SetFromPointer(const PointerEvent& event);
    void UpdateVisuals();
    float value_ = 0.0f;
};

}  // namespace engine
