#include "game/ui/MessageSaveMe.h"

#include "engine/platform/Input.h"
#include "game/core/Modules.h"
#include "game/core/StockLedger.h"
#include "game/ui/DialogText.h"

#include <cmath>
#include <string>

using dialog::Row;

void EndRunWithoutContinue() {
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

void MessageSaveMe::StartShowMessage() {
    const std::string a = dialog::FontA();
    dialog::Show(textSaveMe, Row(AllLanguages::playSaveMe), a);
    dialog::Show(textNoThanks, Row(AllLanguages::playNoThanks), dialog::FontB());
    dialog::Show(totalTextKey, std::to_string(StockLedger::Held(Stock::keys)), a);
    // Digits only: the face it was built with reads the same in every language.
    if (textKey) textKey->text = std::to_string(static_cast<int>(std::pow(2.0, Modules::timeSaveMe)));
    if (iconCooldown) iconCooldown->fillAmount = 1.0f;
    totalTime = Modules::SecondsToTimePerFrame(static_cast<float>(timeCooldown));
    tunTime = 0;
    mesShow = true;
    shownSeconds_ = -1;
    ShowTimeLeft();
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime < totalTime) {
        ++tunTime;
        if (iconCooldown) iconCooldown->fillAmount = 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime);
        ShowTimeLeft();
        return;
    }
    mesShow = false;
    EndRunWithoutContinue();
    gameObject().SetActive(false);
}

void MessageSaveMe::Update() {
    // The back key declines, as a tap beside the panel does.
    if (mesShow && engine::Input::Current().TakeBack()) PanelOutsideClick();
}

void MessageSaveMe::ShowTimeLeft() {
    if (!textSeconds || totalTime <= 0) return;
    const float left = static_cast<float>(timeCooldown) * static_cast<float>(totalTime - tunTime) / static_cast<float>(totalTime);
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_) return;  // the number ticks once a second, not every step
    shownSeconds_ = seconds;
    textSeconds->text = std::to_string(seconds);
}

void MessageSaveMe::ButtonSaveMeClick() {
    if (!mesShow) return;  // the run ended with the countdown
    dialog::ButtonSound();
    mesShow = false;
    tunTime = 0;
    dialog::Trigger(&gameObject(), "TriClose");
    if (Modules::HandleReborn()) return;
    engine::GameObject* tooFew = Modules::pages.OpenDialog(page_name::kNotEnoughKeys);
    if (!tooFew) {
        EndRunWithoutContinue();
        return;
    }
    if (auto* box = tooFew->GetComponent<IMessageBox>()) box->StartShowMessage();
}

void MessageSaveMe::PanelOutsideClick() {
    // Once answered or run out, a tap on the closing dialog must not end a run that goes on.
    if (!mesShow) return;
    mesShow = false;
    EndRunWithoutContinue();
    gameObject().SetActive(false);
}
