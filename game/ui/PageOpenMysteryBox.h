#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameFlowParts.h"
#include "game/core/StockLedger.h"

#include <optional>
#include <string_view>
#include <vector>

// What Modules::nextPageOpenBox says follows the last box: the page after the run's boxes, or
// the shop a chest box was bought in.
namespace box_return {
inline constexpr std::string_view kAfterRun = "ShowAchievement";
inline constexpr std::string_view kShop = "ShopItems";
}  // namespace box_return

// The mystery-box page: the boxes of the run (Modules::totalMysteryBox), or a chest bought in the
// shop, opened one at a time. A tap (or the back key) opens the closed box; its prize shows a
// moment later and is paid through the ledger; a tap on the open box shows the next, or leads on
// when none is left.
class PageOpenMysteryBox : public engine::Behaviour<PageOpenMysteryBox>, public IPage {
public:
    // The five prize templates (each with an ItemBonusInformation), in the order of the stocks.
    std::vector<engine::Ref<engine::GameObject>> listItemBonus;
    engine::Ref<engine::GameObject> containItemBonus;  // where the prize shows; "TriOpen" raises it
    engine::Ref<engine::GameObject> containBox;        // where the box and its glow stand
    engine::Ref<engine::GameObject> mysteryBox;        // the closed box template; "TriOpen" opens it
    engine::Ref<engine::GameObject> effectExplosion;   // the burst as it opens; none is fine
    engine::Ref<engine::GameObject> effectAura;        // the glow behind it; "TriOpen" flares it
    engine::Ref<engine::Text> textKey, textCoin, textBox, textStatus, textTitleItem, textNoteItem;
    engine::Ref<engine::GameObject> badgeBox;  // holds textBox; shown while boxes of the run are left
    engine::Ref<engine::GameObject> cardItem;  // behind the prize's texts, shown with them
    float timeCreateItem = 0.5f;   // seconds from the tap to the prize
    float timeAllowTap = 1.0f;     // seconds from the tap until taps count again
    float timeBoxGone = 0.4f;      // seconds the box takes to open before it goes
    float timeBurstGone = 0.6f;

    bool openDone = false;
    bool allowTap = true;
    engine::Ref<engine::GameObject> mysteryBoxUse, effectAuraUse, itemBonus;

    // Shows a closed box and the boxes left.
    void CallStart() override;
    void TapScene();
    void CreateItemBonus();
    void AllowClickTap() { allowTap = true; }
    void Update() override;

    // The prize of the box opened last, and what it paid (after the cap).
    struct Prize {
        Stock kind;
        int amount;
        int added;
    };
    std::optional<Prize> lastPrize() const { return lastPrize_; }

    ZV_METHODS(PageOpenMysteryBox, engine::Component, ZV_METHOD(TapScene), ZV_METHOD(CreateItemBonus),
               ZV_METHOD(AllowClickTap))

private:
    void OpenBox();
    void LeavePage();
    void ShowTotals();
    void Replace(engine::Ref<engine::GameObject>& live, const engine::Ref<engine::GameObject>& original,
                 engine::GameObject* parent);
    std::optional<Prize> lastPrize_;
    Stock rolledKind_ = Stock::coins;
    int rolledAmount_ = 0;
};
