/*
 * Closing hides the dialog at once, with no closing animation, then continues into
 * Modules::HandleGameOver.
 */
#include "game/ui/MessageBonusFirst.h"

#include "engine/core/GameObject.h"
#include "game/core/Modules.h"
#include "game/ui/DialogText.h"

void MessageBonusFirst::ButtonCloseBox() {
    gameObject().SetActive(false);
    Modules::HandleGameOver();
    dialog::ButtonSound();
}
