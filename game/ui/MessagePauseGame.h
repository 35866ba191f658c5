#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"

// The pause dialog: freezes the game while open; resume counts down first, home ends the run
// (keeping its best score and coins), settings opens the settings dialog above it.
class MessagePauseGame : public engine::Behaviour<MessagePauseGame>, public IMessageBox {
public:
    engine::Ref<engine::GameObject> countTimeResume;  // the countdown dialog
    engine::Ref<engine::GameObject> effectCount;      // the number the countdown shows
    engine::Ref<engine::Text> textSetting, textGoHome, textButUpVideo;

    void StartShowMessage() override { ShowMessageBox(); }
    void ShowMessageBox();
    void UpdateLanguages();
    void Update() override;

    void ButtonCloseClick();
    void ButtonHomeClick();
    void ButtonSettingClick();

    ZV_METHODS(MessagePauseGame, engine::Component, ZV_METHOD(ShowMessageBox), ZV_METHOD(UpdateLanguages),
               ZV_METHOD(ButtonCloseClick), ZV_METHOD(ButtonHomeClick), ZV_METHOD(ButtonSettingClick))
};
