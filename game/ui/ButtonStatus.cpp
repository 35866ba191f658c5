#include "game/ui/ButtonStatus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

void ButtonStatus::Apply(bool enabled) {
    if (myBackground) myBackground->color = enabled ? enableColorBackground : disableColorBackground;
    if (myText) myText->color = enabled ? enableColorText : disableColorText;
    if (myIcon) myIcon->color = enabled ? enableColorText : disableColorText;
    if (auto* button = gameObject().GetComponent<engine::Selectable>()) {
        button->interactable = enabled;
        // The body has its own colour here; the button's tint must not darken it twice.
        button->disabledColor = button->normalColor;
        button->Refresh();
    }
}
