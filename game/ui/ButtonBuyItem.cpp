/*
 * Passes a purchase to the shop and shows the outcome in the row's labels. A refusal with a
 * message puts it in the note and schedules ReturnValueTotal, which brings back the owned line and
 * the colour saved at start. A purchase that goes through refreshes the coins, then either the
 * note or, for the chest box, the page shown.
 */
#include "game/ui/ButtonBuyItem.h"

#include "game/core/Modules.h"
#include "game/economy/ShopPurchase.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/DialogText.h"
#include "game/ui/PageOpenMysteryBox.h"

void ButtonBuyItem::Start() {
    if (textNote) originColorNote = textNote->color;
    if (textCost) textCost->text = std::to_string(price);
}

void ButtonBuyItem::ButtonClick() {
    if (textNote) textNote->font = dialog::FontB();
    dialog::ButtonSound();
    switch (shop::BuyItem(codeItem, price)) {
    case ShopRefusal::notEnoughCoin: return ShowError(AllLanguages::shopNotEnough);
    case ShopRefusal::maxNumber: return ShowError(AllLanguages::shopMaxNumber);
    // Ends quietly: neither the note's text nor the coin label changes.
    case ShopRefusal::notKept: return;
    case ShopRefusal::maxLevel:
    case ShopRefusal::none: break;
    }
    // Codes outside this range stop here, so their coin label and note are not refreshed by this
    // button.
    if (codeItem < shop::kItemHoverboard || codeItem > shop::kItemScoreBooster) return;
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    if (codeItem == shop::kItemChestBox) {
        // Opened at once, not counted: the box page returns here after it.
        Modules::nextPageOpenBox = box_return::kShop;
        Modules::pages.Open(page_name::kOpenBox);
        return;
    }
    if (textNote)
        if (auto line = BuyItemController::OwnedText(codeItem)) textNote->text = *line;
}

void ButtonBuyItem::ShowError(const LangRow& row) {
    if (!textNote) return;
    textNote->text = dialog::Row(row);
    textNote->color = colorNotCoin;
    // Not cancelled by a second error: the first restore still ends the display.
    Invoke("ReturnValueTotal", timeShowError);
}

void ButtonBuyItem::ReturnValueTotal() {
    if (!textNote) return;
    if (auto line = BuyItemController::OwnedText(codeItem)) textNote->text = *line;
    textNote->color = originColorNote;
}
