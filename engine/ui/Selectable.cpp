/*
 * Keeps the pressed state and tint that pressable components share, and runs their bound methods.
 * Pointer events change pressed_ and then call Refresh, which works out the colour from the
 * current flags, so code that changes a flag directly must call it too.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"

namespace engine {

void InvokeAll(const std::vector<UiCall>& calls, const char* what) {
    for (const UiCall& call : calls) {
        GameObject* target = call.target.get();
        if (!target) {
            Log::Write("ui: ", what, " is bound to ", call.method, " on an object that is gone");
            continue;
        }
        // A result of 0 is logged as a missing method, and the remaining calls still run.
        if (target->SendMessage(call.method, call.argument, false) == 0)
            Log::Write("ui: ", what, ": ", target->name, " has no method ", call.method);
    }
}

bool Selectable::AcceptsPointer() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Starts at the object itself and climbs to the root; one enabled group that is not
    // interactable is enough to refuse, while a disabled group is ignored.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const auto* group = t->gameObject().GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return false;
    return true;
}

void Selectable::OnEnable() { Refresh(); }

// Only the flag is reset here; the tint catches up when OnEnable calls Refresh.
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::Refresh() {
    Graphic* graphic = targetGraphic ? targetGraphic.get() : gameObject().GetComponent<Graphic>();
    if (!graphic) return;
    // Disabled wins over pressed.
    graphic->color = !interactable ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::OnPointerDown(const PointerEvent&) {
    pressed_ = true;
    Refresh();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    Refresh();
}

}  // namespace engine
