/*
 * Shows the settings held in Modules and changes them from the dialog's controls. A switch flips
 * its value, redraws the value labels through ShowValues and ends in Done, which saves; the slider
 * saves by itself. The dialog keeps no copy of the settings, so StartShowMessage can run again
 * whenever they change elsewhere, as MessageListLanguage does after a new language is chosen.
 */
#include "game/ui/MessageSetting.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/Input.h"
#include "engine/platform/OpenUrl.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/ui/DialogText.h"
#include "game/ui/MessageListLanguage.h"

using dialog::Row;

namespace {

const std::string& OnOff(bool on) { return Row(on ? AllLanguages::menuOn : AllLanguages::menuOff); }

// The scale runs downwards: 0 is high, 1 is medium, and whatever else is stored reads as low.
const std::string& EffectLevel(int level) {
    if (level == 0) return Row(AllLanguages::menuHigh);
    if (level == 1) return Row(AllLanguages::menuMedium);
    return Row(AllLanguages::menuLow);
}

// The common end of the switches. The new value must already be in Modules, since this is where it
// is saved.
void Done() {
    Modules::SaveSettingValue();
    dialog::ButtonSound();
}

}  // namespace

void MessageSetting::StartShowMessage() {
    const int language = AllLanguages::CurrentIndex();
    const auto i = static_cast<std::size_t>(language);
    // A language without a flag leaves the current sprite in place.
    if (iconFlag && i < AllLanguages::listIconLang.size())
        if (engine::SpritePtr flag = AllLanguages::listIconLang[i]) iconFlag->sprite = flag;
    const std::string a = dialog::FontA();
    dialog::Show(textTitle, Row(AllLanguages::menuSetting), a);
    dialog::Show(textLanguage, Row(AllLanguages::menuLanguage), a);
    dialog::Show(textBGMusic, Row(AllLanguages::menuBGMusic), a);
    dialog::Show(textAGMusic, Row(AllLanguages::menuActionSound), a);
    dialog::Show(textLevelEffect, Row(AllLanguages::menuLevelEffect), a);
    dialog::Show(textSkyEffect, Row(AllLanguages::menuSkyEffect), a);
    dialog::Show(textSensitivity, Row(AllLanguages::menuSensitivity), a);
    dialog::Show(textCompetitor, Row(AllLanguages::menuCompititor), a);
    dialog::Show(textCurvedWorld, Row(AllLanguages::menuCurvedWorld), a);
    dialog::Show(textButtonPrivacyPolicy, Row(AllLanguages::menuPrivacyPolicy), a);
    dialog::Show(textButtonQuitGame, Row(AllLanguages::menuQuitGame), a);
    ShowValues();
    // The setting is stored in hundredths, so 75 puts the slider at 0.75. Setting it without
    // notice keeps SliderSensitivity from running and saving the value just read.
    if (sliderSensitivity) sliderSensitivity->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

// Redraws only the values, not the captions, so a switch can call it after each change. Row picks
// the current language's entry, which makes listLangShort give that language's own short name.
void MessageSetting::ShowValues() {
    const std::string a = dialog::FontA();
    dialog::Show(valueLanguage, Row(AllLanguages::listLangShort), a);
    dialog::Show(valueVolumeBG, OnOff(Modules::volumeBackground == 1), a);
    dialog::Show(valueVolumeAT, OnOff(Modules::volumeAction == 1), a);
    dialog::Show(valueReducedEffect, EffectLevel(Modules::reducedEffect), a);
    dialog::Show(valueSkyEffect, OnOff(Modules::skyEffect == 1), a);
    dialog::Show(valueCountryEnemy,
                 Row(Modules::countryEnemy == 1 ? AllLanguages::menuCountry : AllLanguages::menuFriend), a);
    dialog::Show(valueCurvedWorld, OnOff(Modules::curvedWorld == 1), a);
}

void MessageSetting::Update() {
    // The language list sits above this dialog and answers the back key itself.
    if (listLanguages && listLanguages->activeInHierarchy()) return;
    if (engine::Input::Current().TakeBack()) ButtonCloseMessage();
}

void MessageSetting::ButtonLanguageClick() {
    dialog::ButtonSound();
    if (!listLanguages) return;
    listLanguages->SetActive(true);
    dialog::Trigger(listLanguages.get(), "TriOpen");
    if (auto* list = listLanguages->GetComponent<MessageListLanguage>()) list->StartShowMessage();
}

void MessageSetting::ButtonVolumeBGClick() {
    // A stored value other than 1 counts as off, here and in ShowValues, so the first press turns
    // it on.
    Modules::volumeBackground = Modules::volumeBackground == 1 ? 0 : 1;
    ShowValues();
    // Playing it again applies the setting: silent when off.
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, mainCamera.get());
    Done();
}

void MessageSetting::ButtonVolumeATClick() {
    Modules::volumeAction = Modules::volumeAction == 1 ? 0 : 1;
    ShowValues();
    Done();
}

void MessageSetting::ButtonReducedEffects() {
    // Steps 2, 1, 0 and back to 2, which the label shows as low, medium, high and low again.
    Modules::reducedEffect = Modules::reducedEffect == 2 ? 1 : Modules::reducedEffect == 1 ? 0 : 2;
    ShowValues();
    Done();
}

void MessageSetting::ButtonSkyEffect() {
    Modules::skyEffect = Modules::skyEffect == 1 ? 0 : 1;
    ShowValues();
    Done();
}

void MessageSetting::SliderSensitivity() {
    // Without a slider there is no value to read, and the stored sensitivity stays.
    if (!sliderSensitivity) return;
    // Rounded to whole hundredths: a slider at 0.456 is stored as 46. UpdateValueSensitivity then
    // applies it before the save.
    Modules::valueSensitivity = engine::Mathf::RoundToInt(sliderSensitivity->value() * 100.0f);
    Modules::UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

void MessageSetting::ButtonCountryEnemy() {
    // Tested against 0, unlike the switches above: 0 becomes 1, shown as country, and other values
    // go back to 0, shown as friend.
    Modules::countryEnemy = Modules::countryEnemy == 0 ? 1 : 0;
    ShowValues();
    Done();
}

void MessageSetting::ButtonCurvedWorld() {
    Modules::curvedWorld = Modules::curvedWorld == 1 ? 0 : 1;
    ShowValues();
    // The object follows the setting at once, so the change is seen behind the dialog without a
    // restart.
    if (curvedWorld) curvedWorld->SetActive(Modules::curvedWorld == 1);
    Done();
}

void MessageSetting::ButtonCloseMessage() {
    dialog::ButtonSound();
    dialog::Trigger(&gameObject(), "TriClose");
}

void MessageSetting::ButtonPrivacyPolicy() {
    const std::string& address = GameSettings::Current().privacyPolicyUrl;
    // The address is optional: without one the button writes a log line and opens nothing.
    if (address.empty()) {
        engine::Log::Write("ui: no privacy policy address is configured (privacyPolicyUrl)");
        return;
    }
    engine::OpenUrl(address);
}

void MessageSetting::ButtonQuitGame() {
    dialog::ButtonSound();
    engine::Input::Current().RequestQuit();
}
