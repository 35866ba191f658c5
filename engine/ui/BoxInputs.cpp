/*
 * Takes a snapshot of the fields that decide how a box is placed, so that two snapshots can be
 * compared with ==. Of reads the transform, then the box and the parts its siblings() lists, or
 * without a box just the canvas group. Whatever is absent keeps the struct's default, so equal
 * states give equal snapshots.
 */
#include "engine/ui/BoxInputs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A new input must be added both to the struct and here, or a change to it goes unnoticed by the
// comparison.
BoxInputs BoxInputs::Of(Transform& transform, RectTransform* box) {
    BoxInputs in;
    in.position = transform.localPosition;
    in.rotation = transform.localRotation;
    in.scale = transform.localScale;
    const CanvasGroup* group = nullptr;
    if (box) {
        in.anchorMin = box->anchorMin;
        in.anchorMax = box->anchorMax;
        in.pivot = box->pivot;
        in.sizeDelta = box->sizeDelta;
        in.anchoredPosition = box->anchoredPosition;
        const RectTransform::Siblings& parts = box->siblings();
        if (parts.selectable) in.pressOffset = parts.selectable->pressOffset();
        // A missing graphic and a disabled one both read as false, so swapping one for the other
        // is no change.
        in.graphic = parts.graphic && parts.graphic->enabled();
        group = parts.canvasGroup;
        in.mask = parts.mask && parts.mask->enabled();
        if (parts.safeArea) {
            // The aspect and inset are copied even when the part is disabled, so editing them then
            // still makes the snapshots differ.
            in.safe = parts.safeArea->enabled();
            in.safeAspect = parts.safeArea->tallAspect;
            in.safeInset = parts.safeArea->tallScreenInset;
        }
        if (const LayoutGroup* arranger = parts.layoutGroup) {
            // Presence and enabled state are kept apart: no group gives false and false, a
            // disabled one true and false.
            in.arranges = true;
            in.arrangesOn = arranger->enabled();
            in.fitContent = arranger->fitContent;
            in.controlWidth = arranger->controlChildWidth;
            in.controlHeight = arranger->controlChildHeight;
            in.axis = static_cast<int>(arranger->axis);
            in.padding = arranger->padding;
            in.spacing = arranger->spacing;
            in.cellSize = arranger->cellSize;
            in.childAlignment = arranger->childAlignment;
        }
        if (const LayoutElement* element = parts.element) {
            in.element = true;
            in.ignoreLayout = element->ignoreLayout;
            in.preferred = {element->preferredWidth, element->preferredHeight};
            in.flexible = {element->flexibleWidth, element->flexibleHeight};
        }
    } else {
        // With no box there is no siblings() record to read, so the group is looked up on the
        // object itself.
        group = transform.gameObject().GetComponent<CanvasGroup>();
    }
    if (group) {
        // `interactable` is not copied, so changing it alone leaves the snapshots equal.
        in.group = true;
        in.groupOn = group->enabled();
        in.groupBlocks = group->blocksRaycasts;
        in.groupAlpha = group->alpha;
    }
    return in;
}

}  // namespace engine
