#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

// Something the player can press: tints its target graphic by state (normal, pressed,
// disabled) and sinks a little while held.
class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the body to tint; null: the graphic on the same object
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.85f};
    float pressDepth = 4.0f;  // canvas units the object sinks while held

    bool pressed() const { return pressed_; }
    // How far the interface draws it below its place (held down).
    float pressOffset() const { return pressed_ && interactable ? pressDepth : 0.0f; }
    // Interactable, enabled, and no CanvasGroup above locks it.
    bool AcceptsPointer() const override;
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;

    void OnEnable() override;
    void OnDisable() override;
    // Applies the tint of the current state (call after changing `interactable`).
    void Refresh();

    unsigned HookMask() const override { return 0; }

protected:
    bool pressed_ = false;
};

}  // namespace engine
