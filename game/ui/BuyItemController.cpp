/*
 * Turns an item code into the owned line of a shop row and writes it to the label.
 */
#include "game/ui/BuyItemController.h"

#include "game/core/Modules.h"
#include "game/core/StockLedger.h"
#include "game/economy/ShopPurchase.h"
#include "game/ui/DialogText.h"

std::optional<std::string> BuyItemController::OwnedText(int codeItem) {
    std::optional<Stock> kind = shop::StockOf(codeItem);
    // Codes 0 and 1 override whatever StockOf gave; code 0 with 250 held reads as the total
    // caption, a space and 250.
    if (codeItem == 0) kind = Stock::coins;
    if (codeItem == 1) kind = Stock::keys;
    if (kind) return dialog::Row(AllLanguages::shopTotal) + " " + std::to_string(StockLedger::Held(*kind));
    if (codeItem == shop::kItemChestBox) return dialog::Row(AllLanguages::shopUseRight);
    return std::nullopt;
}

void BuyItemController::LoadDataNow() {
    if (!textTotal) return;
    textTotal->font = dialog::FontB();
    // A code without a line leaves the label's text alone.
    if (std::optional<std::string> line = OwnedText(codeItem)) textTotal->text = *line;
}
