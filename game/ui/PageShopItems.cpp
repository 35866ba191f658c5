/*
 * Fills the shop page from the shared totals in Modules whenever CallStart runs, then answers its
 * buttons. CallStart redraws the labels, totals, tabs and rows in turn, while the two tab buttons
 * only go through ShowTab. The open tab is stored nowhere but in the active flag of panelUpgrades,
 * which ShowTab sets and upgradesShown reads back.
 */
#include "game/ui/PageShopItems.h"

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/ui/BuyItemController.h"
#include "game/ui/DialogOpener.h"
#include "game/ui/DialogText.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/HomeReturn.h"
#include "game/ui/LanguageLabel.h"
#include "game/ui/UpgradesController.h"

#include <cmath>

namespace {

// Goes depth first, the object before its children, and does not test whether an object is active,
// so the labels under the closed tab are refreshed too.
void VisitLabels(engine::GameObject& object) {
    if (auto* label = object.GetComponent<LanguageLabel>()) label->Refresh();
    for (engine::Transform* child : object.transform().children()) VisitLabels(child->gameObject());
}

}  // namespace

bool PageShopItems::Shown() const { return Modules::pages.Shown(page_name::kShop); }
bool PageShopItems::upgradesShown() const { return panelUpgrades && panelUpgrades->activeSelf(); }

void PageShopItems::CallStart() {
    home_return::CoverHome();
    ChangeAllLanguage();
    UpdateCoins();
    UpdateKeys();
    // With an EffectUpScore the rounded score is handed to the effect, otherwise it is written at
    // once. The cast to an integer keeps to_string from adding decimals: 1234.6 shows as "1235",
    // not "1235.000000".
    if (textHighScore) {
        textHighScore->font = AllLanguages::FiguresFont();
        if (auto* effect = textHighScore->gameObject().GetComponent<EffectUpScore>())
            effect->StartEffect(std::round(Modules::totalScore));
        else
            textHighScore->text = std::to_string(static_cast<long long>(std::round(Modules::totalScore)));
    }
    // Feeding the current state back in brings both panels into agreement and repaints the tabs.
    // Without a panelUpgrades the state reads false, which selects the item tab.
    ShowTab(upgradesShown());  // the tab left open last time
    // Empty references and rows without the expected controller are skipped, in both lists.
    for (const auto& row : listSingleItems)
        if (auto* owned = row ? row->GetComponent<BuyItemController>() : nullptr) owned->LoadDataNow();
    for (const auto& row : listUpgrades)
        if (auto* upgrade = row ? row->GetComponent<UpgradesController>() : nullptr) upgrade->LoadDataNow();
}

void PageShopItems::ChangeAllLanguage() {
    // The page's root, not only this controller's object: the labels sit beside it.
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    VisitLabels(root->gameObject());
}

void PageShopItems::UpdateCoins() {
    dialog::Show(textCoin, std::to_string(Modules::totalCoin), AllLanguages::FiguresFont());
}

void PageShopItems::UpdateKeys() {
    dialog::Show(textKey, std::to_string(Modules::totalKey), AllLanguages::FiguresFont());
}

void PageShopItems::ShowTab(bool upgrades) {
    if (panelBuyItem) panelBuyItem->SetActive(!upgrades);
    if (panelUpgrades) panelUpgrades->SetActive(upgrades);
    // Colours the tab's own Image and the Text on its "Text" child. Each is optional, so a tab
    // lacking one still gets the other.
    const auto mark = [this](const engine::Ref<engine::Button>& tab, bool on) {
        if (!tab) return;
        if (auto* body = tab->gameObject().GetComponent<engine::Image>()) body->color = on ? colorTabOn : colorTabOff;
        if (engine::GameObject* caption = Modules::GetChildGameObject(&tab->gameObject(), "Text"))
            if (auto* text = caption->GetComponent<engine::Text>()) text->color = on ? colorTabTextOn : colorTabTextOff;
    };
    mark(tabBuyItem, !upgrades);
    mark(tabUpgrades, upgrades);
}

void PageShopItems::ButtonBuyItemClick() {
    dialog::ButtonSound();
    ShowTab(false);
}

void PageShopItems::ButtonUpgradesClick() {
    dialog::ButtonSound();
    ShowTab(true);
}

void PageShopItems::ButtonPlayClick() { home_return::GoHomeAndPlay(); }

void PageShopItems::ButtonGoHomeClick() {
    DialogOpener::ButtonSound();
    home_return::GoHome();
}

void PageShopItems::ButtonRankClick() {
    DialogOpener::ButtonSound();
    Modules::pages.Open(page_name::kAchievement);
}

void PageShopItems::LateUpdate() {
    // The order matters: TakeBack is only called while the shop is shown, so a hidden shop leaves
    // the back key alone.
    if (Shown() && engine::Input::Current().TakeBack()) ButtonGoHomeClick();
}
