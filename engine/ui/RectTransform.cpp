#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& RectTransform::Anchor(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchorAndPivot;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

RectTransform& RectTransform::Stretch(Vector2 anchorFrom, Vector2 anchorTo, Vector4 insets) {
    anchorMin = anchorFrom;
    anchorMax = anchorTo;
    pivot = Vector2(0.5f);
    // left, bottom, right, top
    sizeDelta = Vector2(-(insets.x + insets.z), -(insets.y + insets.w));
    anchoredPosition = Vector2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f);
    return *this;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 parentSize = parent.size();
    const Vector2 from = parent.min + anchorMin * parentSize;
    const Vector2 to = parent.min + anchorMax * parentSize;
    const Vector2 size = (to - from) + sizeDelta;
    const Vector2 pivotAt = from + (to - from) * pivot + anchoredPosition;
    const Vector2 min = pivotAt - size * pivot;
    return {min, min + size};
}

}  // namespace engine
