#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

class UpgradesController;

// The buy button of an upgrade row: buys the next level at the price its row shows. A refusal
// (too few coins, the top level) replaces the level bar by the reason, in red, for a second.
class ButtonUpgradesItem : public engine::Behaviour<ButtonUpgradesItem> {
public:
    int codeItem = 0;
    engine::Ref<engine::GameObject> progressBox;
    engine::Ref<engine::Text> textCost, textNote, textCoin;
    engine::Color colorError{0.941f, 0.282f, 0.282f, 1.0f};
    engine::Color originColorNote{1, 1, 1, 1};  // taken from the note at start
    float timeShowError = 1.0f;

    void Start() override;
    void ButtonClick();
    void ReturnValueTotal();

    ZV_METHODS(ButtonUpgradesItem, engine::Component, ZV_METHOD(ButtonClick), ZV_METHOD(ReturnValueTotal))

private:
    // The row's controller, two levels above the button.
    UpgradesController* Row();
    void ShowError(const LangRow& row);
};
