#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"

// The settings dialog: language, music and sounds, effect level, sky, swipe sensitivity, the
// kind of competitor, the curved world, the privacy page and quitting. Every change is saved.
class MessageSetting : public engine::Behaviour<MessageSetting>, public IMessageBox {
public:
    using TextRef = engine::Ref<engine::Text>;
    TextRef valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
        valueCurvedWorld;
    engine::Ref<engine::Image> iconFlag;
    engine::Ref<engine::Slider> sliderSensitivity;
    engine::Ref<engine::GameObject> listLanguages;  // the language list, opened above this dialog
    engine::Ref<engine::GameObject> curvedWorld;    // what bends the world, on while the setting is
    engine::Ref<engine::GameObject> mainCamera;     // where the background music plays
    TextRef textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
        textCompetitor, textCurvedWorld, textButtonPrivacyPolicy, textButtonQuitGame;

    void StartShowMessage() override;
    void Update() override;

    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    void ButtonSkyEffect();
    void SliderSensitivity();
    void ButtonCountryEnemy();
    void ButtonCurvedWorld();
    void ButtonCloseMessage();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();

    ZV_METHODS(MessageSetting, engine::Component, ZV_METHOD(ButtonLanguageClick), ZV_METHOD(ButtonVolumeBGClick),
               ZV_METHOD(ButtonVolumeATClick), ZV_METHOD(ButtonReducedEffects), ZV_METHOD(ButtonSkyEffect),
               ZV_METHOD(SliderSensitivity), ZV_METHOD(ButtonCountryEnemy), ZV_METHOD(ButtonCurvedWorld),
               ZV_METHOD(ButtonCloseMessage), ZV_METHOD(ButtonPrivacyPolicy), ZV_METHOD(ButtonQuitGame))

private:
    void ShowValues();
};
