#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/localisation/AllLanguages.h"

// The buy button of a single-use item's row. A purchase refused (too few coins, the most owned)
// shows why in the row's note, in red, for a second; the chest box opens on the mystery-box
// page, which returns to the shop.
class ButtonBuyItem : public engine::Behaviour<ButtonBuyItem> {
public:
    int codeItem = 0;
    int price = 0;  // the shop's price for it; the price label shows it
    engine::Ref<engine::Text> textCost, textNote, textCoin;
    engine::Color colorNotCoin{0.941f, 0.282f, 0.282f, 1.0f};
    engine::Color originColorNote{1, 1, 1, 1};  // taken from the note at start
    float timeShowError = 1.0f;

    void Start() override;
    void ButtonClick();
    // Scheduled by name a second after an error: the note shows what is owned again.
    void ReturnValueTotal();

    ZV_METHODS(ButtonBuyItem, engine::Component, ZV_METHOD(ButtonClick), ZV_METHOD(ReturnValueTotal))

private:
    void ShowError(const LangRow& row);
};
