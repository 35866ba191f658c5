/*
 * Shows the label, then clones the number template under this object and hands it the start value;
 * without a template, only the label appears.
 */
#include "game/ui/MessageTimeCount.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/ui/DialogText.h"
#include "game/ui/UpdateCountTime.h"

void MessageTimeCount::StartCount() {
    dialog::Show(textStartIn, dialog::Row(AllLanguages::playStartIn), dialog::FontA());
    if (!effectTimeShow) return;
    engine::GameObject* number = engine::Engine::Current()->Instantiate(*effectTimeShow, &gameObject());
    number->transform().localPosition = pointShow;
    number->SetActive(true);
    if (auto* count = number->GetComponent<UpdateCountTime>()) {
        count->parentMe = &gameObject();
        count->timeBegin = numberBegin;
        // Comes last, since parentMe and timeBegin must be set before the number is shown.
        count->ShowValue();
    }
}
