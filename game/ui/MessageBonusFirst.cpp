/*
 * Hides the dialog on its button or the back key before handing the finished run to
 * Modules::HandleGameOver.
 */
#include "game/ui/MessageBonusFirst.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/ui/DialogText.h"

void MessageBonusFirst::Update() {
    if (engine::Input::Current().TakeBack()) ButtonCloseBox();
}

void MessageBonusFirst::ButtonCloseBox() {
    gameObject().SetActive(false);
    Modules::HandleGameOver();
    dialog::ButtonSound();
}
