/*
 * Works out where a box lies within its parent's and offers shortcuts for setting the fields that
 * decide it. Anchor and Stretch write those fields together and return the object so calls can be
 * chained; RectIn only reads them. Separately, siblings keeps a cached lookup of the components on
 * the same object.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"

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
    // With insets of 10 left and 30 right in a parent 200 wide, sizeDelta.x is -40 and the centre
    // moves by -10, so the box runs from 10 to 170.
    anchoredPosition = Vector2((insets.x - insets.z) * 0.5f, (insets.y - insets.w) * 0.5f);
    return *this;
}

const RectTransform::Siblings& RectTransform::siblings() {
    const auto& components = gameObject().components();
    const void* last = components.empty() ? nullptr : components.back().get();
    // The count and the last pointer reveal a changed list without a search by type. The stored
    // pointer is only compared, not followed.
    bool stale = components.size() != siblingsCount_ || last != siblingsLast_;
    if (!stale) {
        // A component destroyed in place (not yet removed) must not be handed out.
        for (const Component* c : {static_cast<const Component*>(siblings_.graphic),
                                   static_cast<const Component*>(siblings_.selectable)})
            if (c && c->destroyed()) stale = true;
    }
    if (stale) {
        GameObject& o = gameObject();
        siblings_ = {o.GetComponent<Graphic>(),     o.GetComponent<Selectable>(), o.GetComponent<LayoutGroup>(),
                     o.GetComponent<CanvasGroup>(), o.GetComponent<RectMask>(),   o.GetComponent<SafeArea>(),
                     o.GetComponent<IMeshEffect>(), o.GetComponent<LayoutElement>()};
        siblingsCount_ = components.size();
        siblingsLast_ = last;
    }
    return siblings_;
}

Rect RectTransform::RectIn(const Rect& parent) const {
    const Vector2 parentSize = parent.size();
    const Vector2 from = parent.min + anchorMin * parentSize;
    const Vector2 to = parent.min + anchorMax * parentSize;
    const Vector2 size = (to - from) + sizeDelta;
    // For a parent from 0 to 200, anchors at 0.5, pivot 0, position 10 and size 50, the pivot
    // lands at 110 and the box covers 110 to 160.
    const Vector2 pivotAt = from + (to - from) * pivot + anchoredPosition;
    const Vector2 min = pivotAt - size * pivot;
    return {min, min + size};
}

}  // namespace engine
