/*
 * Stops the game clock while the pause dialog is open and offers two ways out. Resume leaves
 * timeScale at zero and starts the MessageTimeCount countdown, while home restores it at once,
 * banks the run and resets the page. Settings are opened through PageMainGame with this dialog
 * left as it is.
 */
#include "game/ui/MessagePauseGame.h"

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/ui/DialogText.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"

using dialog::Row;

void MessagePauseGame::ShowMessageBox() {
    UpdateLanguages();
    engine::Engine::Current()->time().timeScale = 0.0f;
}

// Kept apart from ShowMessageBox so that a language change can redraw the labels without touching
// the clock.
void MessagePauseGame::UpdateLanguages() {
    const std::string a = dialog::FontA();
    dialog::Show(textSetting, Row(AllLanguages::playSetting), a);
    dialog::Show(textGoHome, Row(AllLanguages::playGoHome), a);
    dialog::Show(textButUpVideo, Row(AllLanguages::menuUpVideo), a);
}

void MessagePauseGame::Update() {
    // The settings dialog opened from here answers the back key itself.
    if (Modules::pages.Shown("mesSetting")) return;
    if (engine::Input::Current().TakeBack()) ButtonCloseClick();
}

void MessagePauseGame::ButtonCloseClick() {
    dialog::Trigger(&gameObject(), "TriClose");
    if (countTimeResume) {
        countTimeResume->SetActive(true);
        if (auto* count = countTimeResume->GetComponent<MessageTimeCount>()) {
            // The countdown reads its number object from this field, so it is set before
            // StartCount.
            count->effectTimeShow = effectCount;
            count->StartCount();
        }
    }
    dialog::ButtonSound();
}

void MessagePauseGame::ButtonHomeClick() {
    Modules::CheckShowAds();
    engine::Engine::Current()->time().timeScale = 1.0f;
    Modules::UpdateIndexRunTerrain();
    // Banked ahead of ResetGame, while the run's score and coins still stand.
    Modules::BankRun();
    gameObject().SetActive(false);
    Modules::autoTapPlay = false;
    if (PageMainGame* page = FindPart<PageMainGame>()) page->ResetGame();
}

void MessagePauseGame::ButtonSettingClick() {
    if (PageMainGame* page = FindPart<PageMainGame>()) page->ButtonSettingClick();
}
