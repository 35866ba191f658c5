/*
 * Each opener plays the button sound, looks its target up by name in the page table, then
 * activates it, starts its message and triggers its animation as the target needs. The sound comes
 * before the lookup, so a press is heard even when the name is unknown.
 */
#include "game/ui/DialogOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameFlowParts.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/goals/DailyGoalDialog.h"
#include "game/runner/RunnerPartners.h"
#include "game/ui/DialogText.h"

void DialogOpener::ButtonSound() {
    // The ads part is optional: without one, only the click is played.
    if (auto* ads = FindPart<IInterstitialAds>()) ads->ShowInterstitial();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void DialogOpener::Animate(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    // The object is activated first, so the trigger goes to an active dialog.
    dialog::Trigger(dialog, "TriOpen");
}

void DialogOpener::NotBuiltYet(const char* what) {
    engine::Log::Write("ui: ", what, " is not part of the game yet; the button opens nothing");
}

void DialogOpener::OpenPause() const {
    ButtonSound();
    engine::GameObject* pause = Modules::pages.Root("mesPauseGame");
    Animate(pause);
    // Here the message starts after the dialog is active, while ShowDialog starts it before.
    if (auto* show = OnObject<IMessageBox>(pause)) show->StartShowMessage();
}

void DialogOpener::OpenSettings() const {
    ButtonSound();
    engine::GameObject* setting = Modules::pages.Root("mesSetting");
    if (!setting) return NotBuiltYet("the settings dialog");
    setting->SetActive(true);
    if (auto* show = setting->GetComponent<IMessageBox>()) show->StartShowMessage();
    dialog::Trigger(setting, "TriOpen");
}

void DialogOpener::OpenPage(std::string_view page, const char* what) const {
    ButtonSound();
    // A false result from Open is taken to mean that the page does not exist.
    if (!Modules::pages.Open(page)) NotBuiltYet(what);
}

void DialogOpener::ShowDialog(std::string_view name, const char* what) const {
    ButtonSound();
    engine::GameObject* dialog = Modules::pages.Root(name);
    if (!dialog) return NotBuiltYet(what);
    if (auto* show = dialog->GetComponent<IMessageBox>()) show->StartShowMessage();
    Animate(dialog);
}

void DialogOpener::OpenGoalDialog(std::string_view name, DailyGoalDialog* controller, const char* what) const {
    ButtonSound();
    engine::GameObject* dialog = Modules::pages.Root(name);
    // The dialog object and its controller come from different places, so both are checked before
    // either is used.
    if (!dialog || !controller) return NotBuiltYet(what);
    controller->UpdateLanguage();
    Animate(dialog);
}
