#include "game/ui/ButtonStatus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

void ButtonStatus::Apply(bool enabled) {
    if (myBackground) {
        myBackground->color = enabled ? enableColorBackground : disableColorBackground;
        if (const engine::SpritePtr& body = enabled ? enableBody : disableBody) myBackground->sprite = body;
    }
    if (myText) myText->color = enabled ? enableColorText : disableColorText;
    if (myIcon) myIcon->color = enabled ? enableColorText : disableColorText;
    if (auto* button = gameObject().GetComponent<engine::Selectable>()) {
        button->interactable = enabled;
        // The button tints its body by state: it must tint with these colours, not its own.
        button->normalColor = enableColorBackground;
        button->disabledColor = disableColorBackground;
        button->Refresh();
    }
}
