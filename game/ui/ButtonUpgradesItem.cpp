/*
 * A press finds the controller of its row, tries to buy at the price shown there, and then either
 * updates the coin label and reloads the row or shows a refusal. A refusal swaps the progress box
 * for the note, and a delayed call swaps them back.
 */
#include "game/ui/ButtonUpgradesItem.h"

#include "engine/core/Transform.h"
#include "game/core/Modules.h"
#include "game/economy/ShopPurchase.h"
#include "game/ui/DialogText.h"
#include "game/ui/UpgradesController.h"

void ButtonUpgradesItem::Start() {
    if (textNote) originColorNote = textNote->color;
}

UpgradesController* ButtonUpgradesItem::Row() {
    engine::Transform* parent = transform().parent();
    engine::Transform* row = parent ? parent->parent() : nullptr;
    return row ? row->gameObject().GetComponent<UpgradesController>() : nullptr;
}

void ButtonUpgradesItem::ButtonClick() {
    if (textNote) textNote->font = dialog::FontB();
    dialog::ButtonSound();
    UpgradesController* row = Row();
    // A button outside a row, or a code for which UpgradeLevel gives nothing, stops here with only
    // the sound played.
    if (!row || !shop::UpgradeLevel(codeItem)) return;
    switch (shop::BuyUpgrade(codeItem, row->price())) {
    case ShopRefusal::notEnoughCoin: return ShowError(AllLanguages::shopNotEnough);
    case ShopRefusal::maxLevel: return ShowError(AllLanguages::shopMaxLevel);
    // Leaves without a message, so the coin label and the row stay as they were.
    case ShopRefusal::notKept: return;
    case ShopRefusal::maxNumber:
    case ShopRefusal::none: break;
    }
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    row->LoadDataNow();
}

void ButtonUpgradesItem::ShowError(const LangRow& row) {
    if (progressBox) progressBox->SetActive(false);
    if (!textNote) return;
    textNote->gameObject().SetActive(true);
    textNote->text = dialog::Row(row);
    textNote->color = colorError;
    // Not cancelled by a second error: the first restore still ends the display.
    Invoke("ReturnValueTotal", timeShowError);
}

// ShowError calls this by name, so a rename must also change the string there.
void ButtonUpgradesItem::ReturnValueTotal() {
    if (progressBox) progressBox->SetActive(true);
    if (!textNote) return;
    textNote->gameObject().SetActive(false);
    textNote->text.clear();
    textNote->color = originColorNote;
}
