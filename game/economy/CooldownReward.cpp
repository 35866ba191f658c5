#include "game/economy/CooldownReward.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/core/DialogActions.h"
#include "game/core/GameFlowParts.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/economy/Ledger.h"
#include "game/localisation/DialogLabels.h"

#include <algorithm>
#include <string>

namespace free_offer {
const FreeOffer kKeys{"GetKey", "Key", Stock::keys, AllLanguages::menuGetKeys, AllLanguages::menuNoteKeys};
const FreeOffer kBoards{"GetSkis", "Skis", Stock::boards, AllLanguages::menuGetHoverboard,
                        AllLanguages::menuNoteHoverboard};
}  // namespace free_offer

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::int64_t SecondsOf(const engine::LocalDateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

std::int64_t SecondsBetween(const engine::LocalDateTime& from, const engine::LocalDateTime& to) {
    return SecondsOf(to) - SecondsOf(from);
}

void CooldownReward::StartShowMessage() {
    ++opening_;
    clockSecondSeenAt_ = -1.0;
    stamp_ = Modules::LoadOldDateTime(offer->stampPrefix);
    dialog::Show(textTitle, dialog::Row(offer->title), dialog::FontA());
    dialog::Show(textInfo, dialog::Row(offer->info), dialog::FontB());
    if (textStatus) textStatus->font = dialog::FontA();
    UpdateTime();
}

void CooldownReward::Update() {
    if (engine::Input::Current().TakeBack()) return ButtonCloseClick();
    UpdateTime();
}

double CooldownReward::SecondsSinceClaim() {
    const engine::LocalDateTime now = engine::Clock::Current().Now();
    const double unscaled = engine::Time::unscaledTimeAsDouble();
    if (clockSecondSeenAt_ < 0.0 || now != lastClockReading_) {
        lastClockReading_ = now;
        clockSecondSeenAt_ = unscaled;
    }
    const std::int64_t whole = SecondsBetween(stamp_, now);
    if (whole < 0) {
        // The clock was set back past the last claim (a correction, a time zone, the end of
        // summer time): the cooldown starts again from now, so turning the clock forward and
        // back gains no claim, and nothing the player earned is taken.
        engine::Log::Write("free offer: the clock is ", -whole, " s behind the last claim of ", offer->stampPrefix,
                           "; its wait starts again");
        Restamp();
        clockSecondSeenAt_ = unscaled;
        return 0.0;
    }
    return static_cast<double>(whole) + std::min(unscaled - clockSecondSeenAt_, 0.999);
}

void CooldownReward::Restamp() {
    Modules::SaveNewDateTime(offer->stampPrefix);
    stamp_ = Modules::LoadOldDateTime(offer->stampPrefix);
}

void CooldownReward::UpdateTime() {
    const double elapsed = SecondsSinceClaim();
    const double p = secondsCooldown > 0 ? elapsed / secondsCooldown : 1.0;
    allowClick = p >= 1.0;
    progress_ = allowClick ? 1.0f : static_cast<float>(p);
    if (runProgress && runProgress->fillAmount != progress_) runProgress->fillAmount = progress_;
    const std::string& status = dialog::Row(allowClick ? AllLanguages::menuClickView : AllLanguages::menuPleaseWait);
    if (textStatus && textStatus->text != status) textStatus->text = status;
    const engine::SpritePtr& body = allowClick ? readyBody : waitingBody;
    if (viewBody && body && viewBody->sprite != body) viewBody->sprite = body;
}

void CooldownReward::ButtonViewAdsClick() {
    dialog::ButtonSound();
    UpdateTime();
    if (!allowClick) return;
    // The wait starts again at the claim, whether or not the video is then watched.
    Restamp();
    UpdateTime();
    Modules::itemBonusViewAds = offer->itemBonusViewAds;
    auto* ads = FindPart<IRewardedAds>();
    if (!ads) return;
    engine::Ref<CooldownReward> self(this);
    const std::uint64_t opening = opening_;
    ads->RequestRewardBasedVideo(true, [self, opening](bool watched) {
        if (self) self->CallReward(watched, opening);
    });
}

void CooldownReward::CallReward(bool watched, std::uint64_t opening) {
    // A video that ends after its dialog closed, or was opened again, pays nothing.
    if (!watched || opening != opening_ || !gameObject().activeInHierarchy()) return;
    Modules::itemBonusViewAds = offer->itemBonusViewAds;  // another offer may have asked since
    Modules::RewardKeysSkis();
    if (textNumMenu) textNumMenu->text = std::to_string(StockLedger::Held(offer->stock));
}

void CooldownReward::ButtonCloseClick() {
    dialog::ButtonSound();
    ++opening_;  // a video still playing pays nothing once the dialog is closed
    dialog::Trigger(&gameObject(), "TriClose");
}
