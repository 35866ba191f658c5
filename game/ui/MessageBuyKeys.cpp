/*
 * Shows the price of the refused continue and the keys owned through PageMainGame, then ends the
 * run through EndRunWithoutContinue on cancel.
 */
#include "game/ui/MessageBuyKeys.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/ui/DialogText.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/PageMainGame.h"

#include <cmath>

void MessageBuyKeys::StartShowMessage() {
    dialog::Show(textTitle, dialog::Row(AllLanguages::heroNotEnough), dialog::FontA());
    dialog::Show(textNote, dialog::Row(AllLanguages::playNoKeysNote), dialog::FontB());
    if (PageMainGame* page = FindPart<PageMainGame>()) {
        // The same formula as the offer in MessageSaveMe: timeSaveMe 0 gives 1 key, 3 gives 8.
        page->UpdateNeedKeys(static_cast<int>(std::pow(2.0, Modules::timeSaveMe)));
        page->UpdateKeys();
    }
}

void MessageBuyKeys::Update() {
    if (engine::Input::Current().TakeBack()) ButtonCancel();
}

void MessageBuyKeys::ButtonCancel() {
    gameObject().SetActive(false);
    EndRunWithoutContinue();
    dialog::ButtonSound();
}
