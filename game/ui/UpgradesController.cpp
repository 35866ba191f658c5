/*
 * Shows one upgrade's price and progress, both worked out from the level found for codeItem.
 */
#include "game/ui/UpgradesController.h"

#include "game/core/Modules.h"
#include "game/economy/ShopPurchase.h"

void UpgradesController::Start() {
    if (textNote) textNote->gameObject().SetActive(false);
    LoadDataNow();
}

int UpgradesController::price() const {
    const int* level = shop::UpgradeLevel(codeItem);
    return shop::UpgradePrice(level ? *level : 0, maxCost);
}

void UpgradesController::LoadDataNow() {
    const int* level = shop::UpgradeLevel(codeItem);
    // A codeItem without a level leaves the row untouched, though price() counts it as level 0.
    if (!level) return;
    if (textCost) textCost->text = std::to_string(price());
    // Divided as floats, so level 3 of 10 fills 0.3 rather than 0.
    if (progressBox)
        progressBox->fillAmount = static_cast<float>(*level) / static_cast<float>(std::max(Modules::maxLevelItem, 1));
}
