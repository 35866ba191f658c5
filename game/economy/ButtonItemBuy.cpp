/*
 * Handles a press on a booster button, from the checks on the game's state to the effect on the
 * runner. ClickButton decides by codeItem whether the press counts, and Spend takes one from the
 * ledger before anything visible happens. A head start pressed during the first-run guide also
 * ends the guide, and RemoveGuide clears its panel a second later.
 */
#include "game/economy/ButtonItemBuy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/economy/BoosterButtonPartners.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/HeroController.h"

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play || !gameObject().activeInHierarchy()) return;  // hidden: not offered
    if (codeItem == "headStart") {
        if (!Modules::allowUseHoverbike) return;
        if (Modules::gameGuide == "YES") {
            // While the guide runs, only its step 5 accepts the head start; earlier presses spend
            // nothing.
            if (Modules::stepGuide != 5) return;
            Modules::stepGuide = 6;
            Modules::SetGuideText(AllLanguages::playBeginMove);
            if (engine::GameObject* icon = Modules::GetChildGameObject(Modules::panelGameGuide.get(), "IconItemBuy"))
                if (auto* image = icon->GetComponent<engine::Image>()) image->SetEnabled(false);
            Modules::gameGuide = "NO";
            Modules::SaveGameGuide();
            Invoke("RemoveGuide", 1.0f);
        }
        Spend(Stock::headStarts, TypeItems::hoverbike);
    } else if (codeItem == "scoreBooster") {
        if (Modules::gameGuide == "YES") return;
        Spend(Stock::scoreBoosters, TypeItems::scoreBooster);
    }
}

void ButtonItemBuy::Spend(Stock kind, TypeItems codeRun) {
    // The ledger decides: when it refuses, neither the label nor the runner changes.
    if (!StockLedger::Spend(kind, 1, "booster button")) return;
    const int left = StockLedger::Held(kind);
    if (engine::GameObject* number = Modules::GetChildGameObject(&gameObject(), "Number"))
        if (auto* label = number->GetComponent<engine::Text>()) label->text = std::to_string(left);
    if (HeroController* hero = OnMainCharacter<HeroController>())
        hero->RunFunctionItem(codeRun, hero->transform().position().x, true);
    // That was the last one. The button closes by its animation, or is hidden at once when it has
    // no animator.
    if (left <= 0) {
        if (auto* animator = GetComponent<engine::Animator>()) animator->SetTrigger("TriClose");
        else AddForeDown();
    }
}

void ButtonItemBuy::AddForeDown() {
    gameObject().SetActive(false);  // the row closes up around the remaining button
}

void ButtonItemBuy::RemoveGuide() {
    if (Modules::panelGameGuide) Modules::panelGameGuide->SetActive(false);
    if (auto* page = FindPart<IGoalsOffer>()) page->ShowMissionsChallenge();
}
