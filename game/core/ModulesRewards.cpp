// Run rewards and their pop-ups, and the
// floating "+N" of the run's overlay.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/core/GameFlowParts.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/localisation/AllLanguages.h"

#include <algorithm>
#include <vector>

namespace {

// The banner's lines are children of its second child. Gives null for a missing banner, holder or
// line, so callers test one pointer. Only the upper bound of index is checked, so it must not be
// negative.
engine::GameObject* Element(engine::GameObject* banner, int index) {
    if (!banner || banner->transform().childCount() < 2) return nullptr;
    engine::Transform& holder = *banner->transform().GetChild(1);
    return index < holder.childCount() ? &holder.GetChild(index)->gameObject() : nullptr;
}

void HeadingFont(engine::Text& label) { label.font = AllLanguages::HeadingFont(); }

const std::string& InLanguage(const LangRow& row) { return AllLanguages::Now(row); }

// A banner line: its text (unless null), the heading font and, when it has one, its gradient's end colour.
void BannerLine(engine::GameObject* line, const std::string* text, const engine::Color* end) {
    // Null is accepted so that the result of Element can be passed straight in.
    if (!line) return;
    if (auto* label = line->GetComponent<engine::Text>()) {
        if (text) label->text = *text;
        HeadingFont(*label);
    }
    if (auto* shading = line->GetComponent<ILineShading>(); shading && end) shading->SetEndColor(*end);
}

// From its first frame, and shown for its whole length again when it was showing already.
void PlayBanner(engine::GameObject* banner, const char* state) {
    // Both components are optional, but banner itself must not be null.
    if (auto* fade = banner->GetComponent<IBannerFade>()) fade->Show();
    if (auto* animator = banner->GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

// Works without a panel too: each Element call then gives null and the reward is still granted.
// The panel and title are handled before the index is checked, so an index outside the range shows
// the title but pays nothing and leaves the picture and amount as they were.
void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, const engine::Vector3&) {
    if (panelBonus) {
        panelBonus->SetActive(true);
        if (auto* fade = panelBonus->GetComponent<IBannerFade>()) fade->Show();
    }
    if (engine::GameObject* titleObject = Element(panelBonus.get(), 2)) {
        titleObject->SetActive(!title.empty());
        if (auto* label = titleObject->GetComponent<engine::Text>(); label && !title.empty()) {
            label->text = title;
            HeadingFont(*label);
        }
    }
    // Must come before the cast, which would turn any integer into a Stock.
    if (indexBonus < 0 || indexBonus > static_cast<int>(Stock::scoreBoosters)) return;
    const auto kind = static_cast<Stock>(indexBonus);
    // Coins come in whole hundreds, at least one.
    const int granted = kind == Stock::coins
                            ? static_cast<int>(engine::Mathf::RoundHalfEven(std::max(valueBonus, 100) / 100.0)) * 100
                            : valueBonus;
    // For coins, 250 becomes 2.5, rounds to the even 2 and pays 200; 350 pays 400, and 30 is
    // raised to 100. Other kinds are granted exactly as passed. The label below shows this same
    // figure, not valueBonus.
    StockLedger::Grant(kind, granted, "goal");
    // Follows the grant, so the new amount is already booked when the buttons are rebuilt.
    if (kind == Stock::headStarts || kind == Stock::scoreBoosters)
        if (auto* buttons = FindPart<IBoosterButtons>()) buttons->RebuildBoosterButtons();
    if (engine::GameObject* picture = Element(panelBonus.get(), 0))
        if (auto* image = picture->GetComponent<engine::Image>())
            if (engine::SpritePtr icon = StockLedger::BonusIcon(kind)) image->sprite = icon;
    if (engine::GameObject* amount = Element(panelBonus.get(), 1))
        if (auto* label = amount->GetComponent<engine::Text>()) label->text = "x" + std::to_string(granted);
}

// A typeMessage of 1 is a loss and 0 a win; any other value keeps the headline's present text and
// colour and sets only its font. Without a banner it returns before the grant, so no coins are
// paid.
void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    engine::GameObject* banner = panelTextEffectWinLose.get();
    if (!banner) return;
    banner->SetActive(true);
    static constexpr engine::Color kLose{1, 0, 0, 1}, kWin{0, 1, 0, 1};
    engine::GameObject* headline = Element(banner, 0);
    if (typeMessage == 1) BannerLine(headline, &InLanguage(AllLanguages::playYouLose), &kLose);
    else if (typeMessage == 0) BannerLine(headline, &InLanguage(AllLanguages::playYouWin), &kWin);
    else BannerLine(headline, nullptr, nullptr);
    // Needs both a title and at least 1 coin; with either missing, nothing is paid and both bonus
    // lines are hidden.
    const bool bonus = !textTitle.empty() && valueBonus >= 1;
    // Set in both directions because the banner is reused: lines left on by an earlier bonus would
    // otherwise still show.
    for (int i : {1, 2})
        if (engine::GameObject* line = Element(banner, i)) line->SetActive(bonus);
    if (bonus) {
        BannerLine(Element(banner, 1), &textTitle, nullptr);
        const std::string paid = "+" + std::to_string(valueBonus) + " " + InLanguage(AllLanguages::playCoins);
        BannerLine(Element(banner, 2), &paid, nullptr);
        // Pays valueBonus unrounded, matching the "+N" just written.
        StockLedger::Grant(Stock::coins, valueBonus, "race");
    }
    PlayBanner(banner, "TextEffectWinLoseRun");
}

// While a banner of type 0 or 1 is still active, every new call is dropped, whatever its type. Any
// other type can be replaced at once.
void Modules::ShowMessageBonusRoad(int typeMessage) {
    engine::GameObject* banner = panelTextEffectBonus.get();
    if (!banner) return;
    // A race's win or lose banner is not replaced by the bonus road's.
    if (banner->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    banner->SetActive(true);
    static constexpr engine::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1}, kOrange{1, 0.59f, 0, 1};
    // Orange and the bonus road texts are the default for every type other than 0 and 1.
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
    // Stored only once the banner is really shown; a dropped call leaves it alone, so the check
    // above keeps describing what is on screen.
    oldTypeMessage = typeMessage;
}

// Grants a random amount of the item named in itemBonusViewAds; any other name grants nothing.
// Both ends of the range are rounded to whole numbers before the draw.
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
    // Claimed before it is paid: a copy of the game that finds it claimed pays nothing.
    if (!StockLedger::ClaimOnce(&bonusFirst)) {
        HandleGameOver();
        return;
    }
    StockLedger::Grant(Stock::coins, 5000, "first run");
    // Added only when missing, which keeps this code from being listed twice and skips the save
    // when nothing changed.
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    // Opened last, after the coins are granted and the unlock is saved.
    pages.OpenDialog(page_name::kBonusFirst);
}
