/*
 * Counts timeBegin down once per UpdateValueCount call; from 3, the third call shows 0, restores
 * timeScale and closes the dialog.
 */
#include "game/ui/UpdateCountTime.h"

#include "engine/core/Engine.h"

void UpdateCountTime::ShowValue() {
    if (myText) myText->text = std::to_string(timeBegin);
}

void UpdateCountTime::UpdateValueCount() {
    --timeBegin;
    ShowValue();
    if (timeBegin > 0) return;
    engine::Engine::Current()->time().timeScale = 1.0f;
    if (parentMe) parentMe->SetActive(false);
    engine::Engine::Current()->Destroy(&gameObject());
}
