// Run rewards and their pop-ups, the power-ups' timer panels and their durations, and the
// floating "+N" of the run's overlay.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/PanelShowUseItem.h"
#include "game/ui/BannerFade.h"
#include "game/ui/Gradient.h"

#include <algorithm>
#include <vector>

namespace {

engine::GameObject* Element(engine::GameObject* banner, int index) {
    if (!banner || banner->transform().childCount() < 2) return nullptr;
    engine::Transform& holder = *banner->transform().GetChild(1);
    return index < holder.childCount() ? &holder.GetChild(index)->gameObject() : nullptr;
}

void Trigger(engine::GameObject* object, const char* trigger) {
    if (auto* animator = object ? object->GetComponent<engine::Animator>() : nullptr) animator->SetTrigger(trigger);
}

void HeadingFont(engine::Text& label) { label.font = AllLanguages::HeadingFont(); }

const std::string& InLanguage(const LangRow& row) { return AllLanguages::Now(row); }

// A banner line: its text (unless null), the heading font and, when it has one, its gradient's end colour.
void BannerLine(engine::GameObject* line, const std::string* text, const engine::Color* end) {
    if (!line) return;
    if (auto* label = line->GetComponent<engine::Text>()) {
        if (text) label->text = *text;
        HeadingFont(*label);
    }
    if (auto* gradient = line->GetComponent<Gradient>(); gradient && end) gradient->EndColor = *end;
}

// From its first frame, and shown for its whole length again when it was showing already.
void PlayBanner(engine::GameObject* banner, const char* state) {
    if (auto* fade = banner->GetComponent<BannerFade>()) fade->Show();
    if (auto* animator = banner->GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

namespace {

// A hidden panel of `templ`'s column.
PanelShowUseItem* MakeTimerPanel(engine::GameObject& container, engine::GameObject& templ) {
    engine::GameObject* made = engine::Engine::Current()->Instantiate(templ, &container);
    made->name = templ.name;
    made->SetActive(false);
    return made->AddComponent<PanelShowUseItem>();
}

// A put-away panel of `templ`'s column, or a new one.
PanelShowUseItem* TakeTimerPanel(engine::GameObject& container, engine::GameObject& templ) {
    for (engine::Transform* child : container.transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
            panel && !panel->destroyed() && !child->gameObject().activeSelf() && child->gameObject().name == templ.name)
            return panel;
    return MakeTimerPanel(container, templ);
}

}  // namespace

void Modules::PutAwayTimerPanels() {
    engine::GameObject* container = containMesItems.get();
    if (!container) return;
    for (engine::Transform* child : container->transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>()) panel->PutAway();
    // Enough for every timed power-up at once in either column, made here rather than in a run.
    for (engine::GameObject* templ : {panelShowEatItemsLeft.get(), panelShowEatItemsRight.get()}) {
        if (!templ) continue;
        int kept = 0;
        for (engine::Transform* child : container->transform().children())
            kept += child->gameObject().name == templ->name && child->gameObject().GetComponent<PanelShowUseItem>();
        for (; kept < kTimerPanelsPerColumn; ++kept) MakeTimerPanel(*container, *templ);
    }
}

engine::Vector2 Modules::GetTimeItemUse(int codeItem) {
    auto range = [](engine::Vector2 base, int level) { return base + engine::Vector2(timeAddPerLevel * static_cast<float>(level)); };
    switch (static_cast<TypeItems>(codeItem)) {
    case TypeItems::sneaker: return range(timeUsePower, levelUpgradePower);
    case TypeItems::magnet: return range(timeUseMagnet, levelUpgradeMagnet);
    case TypeItems::jetpack: return range(timeUseRocket, levelUpgradeRocket);
    case TypeItems::xpoint: return range(timeUseXPoint, levelUpgradeXPoint);
    case TypeItems::hoverbike: return range(timeUseCable, levelUpgradeCable);
    default: return range(timeUseSkis, levelUpgradeSkis);
    }
}

void Modules::SetPanelShowItem(int codeItem, const engine::SpritePtr& icon) {
    engine::GameObject* container = containMesItems.get();
    if (!container) return;
    const auto kind = static_cast<TypeItems>(codeItem);
    std::vector<int> slots;
    for (engine::Transform* child : container->transform().children()) {
        auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
        if (!panel || panel->destroyed() || !child->gameObject().activeSelf()) continue;
        if (panel->codeItemNow == kind) {
            if (auto* animator = panel->GetComponent<engine::Animator>()) {
                animator->ResetTrigger("TriOpen");
                animator->ResetTrigger("TriClose");
                animator->SetTrigger("TriOpen");
            }
            panel->ResetTime(GetTimeItemUse(codeItem));
            return;
        }
        slots.push_back(panel->numberSlot);
    }
    // Booster owners have their buttons in the left column: their panels take the odd slots.
    const bool boosterOwner = totalHeadStart >= 1 || totalScoreBooster >= 1;
    std::sort(slots.begin(), slots.end());
    int slot = boosterOwner ? 1 : 0;
    if (!slots.empty()) {
        for (int k = 0; k <= slots.back() + 2; ++k) {
            if (std::find(slots.begin(), slots.end(), k) != slots.end() || (boosterOwner && k % 2 == 0)) continue;
            slot = k;
            break;
        }
    }
    const bool left = slot % 2 == 0;
    engine::GameObject* templ = (left ? panelShowEatItemsLeft : panelShowEatItemsRight).get();
    if (!templ) return;
    PanelShowUseItem* panel = TakeTimerPanel(*container, *templ);
    panel->Open(slot, kind, GetTimeItemUse(codeItem));
    engine::GameObject* panelObject = &panel->gameObject();
    if (engine::GameObject* i = GetChildGameObject(panelObject, "Icon"))
        if (auto* image = i->GetComponent<engine::Image>(); image && icon) image->sprite = icon;
    if (engine::GameObject* bar = GetChildGameObject(panelObject, "RunTime"))
        if (auto* image = bar->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    if (engine::GameObject* number = GetChildGameObject(panelObject, "Number"))
        if (auto* label = number->GetComponent<engine::Text>())
            label->text = kind == TypeItems::hoverboard ? std::to_string(totalSkis) : std::string();  // spent already
    Trigger(panelObject, "TriOpen");
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const engine::Vector3&) {
    if (panelBonus) {
        panelBonus->SetActive(true);
        if (auto* fade = panelBonus->GetComponent<BannerFade>()) fade->Show();
    }
    if (engine::GameObject* titleObject = Element(panelBonus.get(), 2)) {
        titleObject->SetActive(!title.empty());
        if (auto* label = titleObject->GetComponent<engine::Text>(); label && !title.empty()) {
            label->text = title;
            HeadingFont(*label);
        }
    }
    if (indexBonus < 0 || indexBonus > static_cast<int>(Stock::scoreBoosters)) return;
    const auto kind = static_cast<Stock>(indexBonus);
    // Coins come in whole hundreds, at least one.
    const int granted = kind == Stock::coins
                            ? static_cast<int>(engine::Mathf::RoundHalfEven(std::max(valueBonus, 100) / 100.0)) * 100
                            : valueBonus;
    StockLedger::Grant(kind, granted, "goal");
    if (kind == Stock::headStarts || kind == Stock::scoreBoosters)
        if (auto* buttons = FindPart<IBoosterButtons>()) buttons->RebuildBoosterButtons();
    if (engine::GameObject* picture = Element(panelBonus.get(), 0))
        if (auto* image = picture->GetComponent<engine::Image>())
            if (engine::SpritePtr icon = StockLedger::BonusIcon(kind)) image->sprite = icon;
    if (engine::GameObject* amount = Element(panelBonus.get(), 1))
        if (auto* label = amount->GetComponent<engine::Text>()) label->text = "x" + std::to_string(granted);
}

void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    engine::GameObject* banner = panelTextEffectWinLose.get();
    if (!banner) return;
    banner->SetActive(true);
    static constexpr engine::Color kLose{1, 0, 0, 1}, kWin{0, 1, 0, 1};
    engine::GameObject* headline = Element(banner, 0);
    if (typeMessage == 1) BannerLine(headline, &InLanguage(AllLanguages::playYouLose), &kLose);
    else if (typeMessage == 0) BannerLine(headline, &InLanguage(AllLanguages::playYouWin), &kWin);
    else BannerLine(headline, nullptr, nullptr);
    const bool bonus = !textTitle.empty() && valueBonus >= 1;
    for (int i : {1, 2})
        if (engine::GameObject* line = Element(banner, i)) line->SetActive(bonus);
    if (bonus) {
        BannerLine(Element(banner, 1), &textTitle, nullptr);
        const std::string paid = "+" + std::to_string(valueBonus) + " " + InLanguage(AllLanguages::playCoins);
        BannerLine(Element(banner, 2), &paid, nullptr);
        StockLedger::Grant(Stock::coins, valueBonus, "race");
    }
    PlayBanner(banner, "TextEffectWinLoseRun");
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
    engine::GameObject* banner = panelTextEffectBonus.get();
    if (!banner) return;
    // A race's win or lose banner is not replaced by the bonus road's.
    if (banner->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    banner->SetActive(true);
    static constexpr engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kOrange{1, 0.59f, 0, 1};
    const engine::Color* colour = &kOrange;
    const LangRow* top = &AllLanguages::playBonus;
    const LangRow* down = &AllLanguages::playRoad;
    if (typeMessage == 0) {
        colour = &kGreen;
        top = &AllLanguages::playWinTop;
        down = &AllLanguages::playWinDown;
    } else if (typeMessage == 1) {
        colour = &kRed;
        top = &AllLanguages::playLoseTop;
        down = &AllLanguages::playLoseDown;
    }
    BannerLine(Element(banner, 0), &InLanguage(*top), colour);
    BannerLine(Element(banner, 1), &InLanguage(*down), colour);
    PlayBanner(banner, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

void Modules::RewardKeysSkis() {
    if (itemBonusViewAds == "Skis") {
        const int n = engine::Random::Range(engine::Mathf::RoundToInt(static_cast<float>(numberSkisBonus.x)),
                                            engine::Mathf::RoundToInt(static_cast<float>(numberSkisBonus.y)));
        StockLedger::Grant(Stock::boards, n, "ad");
    } else if (itemBonusViewAds == "Key") {
        const int n = engine::Random::Range(engine::Mathf::RoundToInt(static_cast<float>(numberKeyBonus.x)),
                                            engine::Mathf::RoundToInt(static_cast<float>(numberKeyBonus.y)));
        StockLedger::Grant(Stock::keys, n, "ad");
    }
}

void Modules::ShowBonusFirst() {
    StockLedger::Grant(Stock::coins, 5000, "first run");
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    if (bonusFirstBox) {
        bonusFirstBox->SetActive(true);
        Trigger(bonusFirstBox.get(), "TriOpen");
    }
}
