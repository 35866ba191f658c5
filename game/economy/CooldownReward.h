#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/StockLedger.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/RunnerPartners.h"

#include <cstdint>

// What tells one free offer from the other: where its last claim is stamped, what the video
// pays and the dialog's texts.
struct FreeOffer {
    const char* stampPrefix;     // the ledger's date stamp of the last claim
    const char* itemBonusViewAds;  // what Modules::RewardKeysSkis pays for a watched video
    Stock stock;                 // the stock the video pays, shown on the home screen
    const LangRow& title;
    const LangRow& info;
};
namespace free_offer {
extern const FreeOffer kKeys;    // "getKeysBox"
extern const FreeOffer kBoards;  // "getSkisBox"
}  // namespace free_offer

// Seconds from `from` to `to` on the calendar (negative when `to` is earlier).
std::int64_t SecondsBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to);

// A free offer's dialog: the bar fills over the cooldown since the last claim, the view button
// then asks for a rewarded video, and a video watched while the dialog is still open pays the
// offer through the ledger. A claim restarts the cooldown, watched or not.
class CooldownReward : public engine::Behaviour<CooldownReward>, public IMessageBox {
public:
    const FreeOffer* offer = &free_offer::kKeys;
    int secondsCooldown = 15;
    engine::Ref<engine::Image> runProgress;  // filled horizontally
    engine::Ref<engine::Text> textNumMenu;   // the home screen's count of the offer's stock
    engine::Ref<engine::Text> textTitle, textInfo, textStatus;
    // The view button's body: grey while the wait runs, its colour once a claim is ready.
    engine::Ref<engine::Image> viewBody;
    engine::SpritePtr readyBody, waitingBody;
    bool allowClick = false;

    // ShowMessageBox: the texts in the current language and the bar as it stands.
    void StartShowMessage() override;
    void Update() override;
    void ButtonViewAdsClick();
    void ButtonCloseClick();
    void CallReward(bool watched, std::uint64_t opening);

    // Where the cooldown stands, from 0 (just claimed) to 1 (ready).
    float Progress() const { return progress_; }

    ZV_METHODS(CooldownReward, engine::Component, ZV_METHOD(ButtonViewAdsClick), ZV_METHOD(ButtonCloseClick))

private:
    void UpdateTime();
    double SecondsSinceClaim();
    // Stamps the offer with the clock's now: its wait starts again.
    void Restamp();

    std::uint64_t opening_ = 0;
    engine::LocalDateTime stamp_{};  // the last claim, read from the store when the dialog opens
    float progress_ = 0.0f;
    // The clock shows whole seconds; the bar moves on between them with the real time since
    // the clock's second last changed.
    engine::LocalDateTime lastClockReading_{};
    double clockSecondSeenAt_ = -1.0;
};
