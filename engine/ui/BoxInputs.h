#pragma once
#include "engine/core/Math.h"

namespace engine {

class RectTransform;
class Transform;

// What the interface's layout reads of one box: its own fields, its transform's, and those of
// the parts beside it (a button's press, a fade, a mask, the safe area, a layout group, a layout
// element). Game code writes them directly, so the layout keeps a copy from the last time it
// placed the box and compares it each frame: equal means the box would be placed the same.
struct BoxInputs {
    Vector2 anchorMin{0.0f}, anchorMax{0.0f}, pivot{0.0f}, sizeDelta{0.0f}, anchoredPosition{0.0f};
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{0.0f};
    float pressOffset = 0.0f;
    bool graphic = false;  // an enabled one
    bool group = false, groupOn = false, groupBlocks = false;
    float groupAlpha = 0.0f;
    bool mask = false;
    bool safe = false;
    float safeAspect = 0.0f, safeInset = 0.0f;
    bool arranges = false, arrangesOn = false, fitContent = false, controlWidth = false, controlHeight = false;
    int axis = 0;
    Vector4 padding{0.0f};
    float spacing = 0.0f;
    Vector2 cellSize{0.0f}, childAlignment{0.0f};
    bool element = false, ignoreLayout = false;
    Vector2 preferred{0.0f}, flexible{0.0f};

    // `box` may be null: a canvas without one (only its fade counts then).
    static BoxInputs Of(Transform& transform, RectTransform* box);
    bool operator==(const BoxInputs&) const = default;
};

}  // namespace engine
