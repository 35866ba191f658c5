#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// The dialogs of the main scene, built inactive under `dialogLayer` (a full-screen box of the
// interface canvas), each with its controller wired: settings, pause, the resume countdown,
// the language list, rating, sharing, inviting and the first-win bonus. `mainCamera` is
// where the background music plays (may be null).
namespace ui {

struct Dialogs {
    engine::GameObject* mesSetting = nullptr;
    engine::GameObject* mesPauseGame = nullptr;
    engine::GameObject* mesCountTime = nullptr;
    engine::GameObject* listLanguageBox = nullptr;
    engine::GameObject* rateBox = nullptr;
    engine::GameObject* shareFBBox = nullptr;
    engine::GameObject* inviteFBBox = nullptr;
    engine::GameObject* bonusFirstBox = nullptr;
    // The bonus dialog's labels, which the main page fills.
    engine::Text* textTitleBonusFirst = nullptr;
    engine::Text* textContentBonusFirst = nullptr;
    engine::Text* textButtonBonusFirst = nullptr;
};

Dialogs BuildDialogs(engine::GameObject* dialogLayer, engine::GameObject* mainCamera);

}  // namespace ui
