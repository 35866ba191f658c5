#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Shows a button as usable or not: colours of its body, caption and icon, and whether the
// button on the same object takes presses.
class ButtonStatus : public engine::Behaviour<ButtonStatus> {
public:
    engine::Ref<engine::Image> myBackground;
    engine::Ref<engine::Text> myText;
    engine::Ref<engine::Image> myIcon;
    // A tint alone leaves a coloured body coloured: given these, the body changes picture too
    // (a grey body reads as unusable at a glance).
    engine::SpritePtr enableBody, disableBody;
    engine::Color enableColorBackground{1, 1, 1, 1};
    engine::Color disableColorBackground{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color enableColorText{1, 1, 1, 1};
    engine::Color disableColorText{0.8f, 0.8f, 0.8f, 1.0f};

    void Enable() { Apply(true); }
    void Disable() { Apply(false); }

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(ButtonStatus, engine::Component, ZV_METHOD(Enable), ZV_METHOD(Disable))

private:
    void Apply(bool enabled);
};
