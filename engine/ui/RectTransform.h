#pragma once
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Graphic;
class Selectable;
class LayoutGroup;
class LayoutElement;
class CanvasGroup;
class RectMask;
class SafeArea;
class IMeshEffect;

// The box of an interface object inside its parent's box. Anchors are fractions of the
// parent's box (0,0 bottom left); the pivot is the fraction of its own box that sits at the
// anchored position; sizeDelta is what the box adds to the distance between its anchors.
// The object's Transform adds its local position (x, y) to the anchored position, and scales
// and turns the box about its pivot, so that clips and scripts can move, pop and tilt
// interface parts.
//
// The interface system lays the boxes out on every frame that changed something they depend
// on; map() tells where the box ended on the canvas (after all the scales and turns above it),
// canvasRect() the canvas box it covers.
class RectTransform : public Behaviour<RectTransform> {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // Fixed size, anchored at one point of the parent (pivot there too).
    RectTransform& Anchor(Vector2 anchorAndPivot, Vector2 position, Vector2 size);
    // Fills the parent between the anchors, inset by `insets` (left, bottom, right, top).
    RectTransform& Stretch(Vector2 anchorFrom = {0, 0}, Vector2 anchorTo = {1, 1}, Vector4 insets = Vector4(0.0f));

    // The box in its parent's layout space, given the parent's box there.
    Rect RectIn(const Rect& parent) const;

    // From the last layout.
    const Rect& rect() const { return rect_; }          // in its own layout space
    const UiMap& map() const { return map_; }            // own layout space to canvas
    Rect canvasRect() const { return map_.Apply(rect_); }
    const Rect& clip() const { return clip_; }           // what masks above leave visible
    bool clipped() const { return clipped_; }
    std::uint64_t layoutFrame() const { return layoutFrame_; }

    unsigned HookMask() const override { return 0; }

    // The interface components beside it, looked up again only when the object's components
    // change (the layout asks every frame; a lookup by type is dear).
    struct Siblings {
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;
        LayoutGroup* layoutGroup = nullptr;
        CanvasGroup* canvasGroup = nullptr;
        RectMask* mask = nullptr;
        SafeArea* safeArea = nullptr;
        IMeshEffect* effect = nullptr;
        LayoutElement* element = nullptr;
    };
    const Siblings& siblings();

private:
    friend class UiSystem;
    Siblings siblings_;
    std::size_t siblingsCount_ = 0;
    const void* siblingsLast_ = nullptr;
    Rect rect_;
    UiMap map_;
    Rect clip_;
    bool clipped_ = false;
    std::uint64_t layoutFrame_ = 0;
};

}  // namespace engine
