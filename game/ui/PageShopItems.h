#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"

#include <vector>

// The shop: coins and keys owned, the best score counting up, and two tabs, the single-use
// items with the coin and key packages (not sold: the game has no store for real money) and the
// upgrades of six power-ups. Its labels follow the language (LanguageLabel); the rows keep their
// own lines.
class PageShopItems : public engine::Behaviour<PageShopItems>, public IPage {
public:
    engine::Ref<engine::Text> textKey, textCoin, textHighScore;
    engine::Ref<engine::GameObject> panelBuyItem, panelUpgrades;
    engine::Ref<engine::Button> tabBuyItem, tabUpgrades;
    engine::Color colorTabOn{0.18f, 0.545f, 1.0f, 1.0f}, colorTabOff{1, 1, 1, 1};
    engine::Color colorTabTextOn{1, 1, 1, 1}, colorTabTextOff{0.114f, 0.153f, 0.251f, 1.0f};
    // The rows whose "owned" line (BuyItemController) or price and bar (UpgradesController) the
    // page refreshes when it opens.
    std::vector<engine::Ref<engine::GameObject>> listSingleItems, listUpgrades;

    void CallStart() override;
    void ChangeAllLanguage();
    void UpdateCoins();
    void UpdateKeys();
    bool Shown() const;
    bool upgradesShown() const;

    void ButtonBuyItemClick();
    void ButtonUpgradesClick();
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonRankClick();
    // After the home page has decided what the back key does this frame (nothing, while the shop covers it).
    void LateUpdate() override;

    ZV_METHODS(PageShopItems, engine::Component, ZV_METHOD(ButtonBuyItemClick), ZV_METHOD(ButtonUpgradesClick),
               ZV_METHOD(ButtonPlayClick), ZV_METHOD(ButtonGoHomeClick), ZV_METHOD(ButtonRankClick),
               ZV_METHOD(ChangeAllLanguage))

private:
    void ShowTab(bool upgrades);
};
