/*
 * Draws a house ad with a countdown and serves it as an ad unit. A HouseAd answers Load at once
 * and on Show hands its listener to the panel; a set listener is what marks the panel as open.
 * Update counts down, and closing by button or back key clears the listener before telling it the
 * result. The panel is shared, so a second ad's Show fails while one is open.
 */
#include "game/ads/HouseAdPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "game/localisation/DialogLabels.h"

#include <cmath>
#include <string>

void HouseAdPanel::Open(AdKind kind, IAdListener& listener) {
    kind_ = kind;
    listener_ = &listener;
    left_ = kind == AdKind::interstitial ? kInterstitialSeconds : kRewardedSeconds;
    // No real count is -1, so ShowCount draws even when the last ad ended on the same number.
    shownSeconds_ = -1;
    dialog::Show(textMark, dialog::Row(AllLanguages::adMark), dialog::FontA());
    dialog::Show(textNote, dialog::Row(AllLanguages::adNote), dialog::FontB());
    dialog::Show(textClose, dialog::Row(AllLanguages::adClose), dialog::FontA());
    ShowCount();
    gameObject().SetActive(true);
    listener.OnAdShown();
}

void HouseAdPanel::Forget(const IAdListener& listener) {
    // An ad that is not on screen ends without closing the one that is.
    if (listener_ != &listener) return;
    listener_ = nullptr;
    gameObject().SetActive(false);
}

void HouseAdPanel::ButtonCloseClick() {
    if (!closable()) return;
    IAdListener* listener = listener_;
    // Cleared before the call, so the panel already counts as closed if the listener opens another
    // ad.
    listener_ = nullptr;
    gameObject().SetActive(false);
    // An interstitial closes only at zero and so reports true; the slot counts that as watched
    // only for a rewarded ad.
    listener->OnAdClosed(left_ <= 0.0f);
}

void HouseAdPanel::Update() {
    if (!open()) return;
    // The ad covers everything: the back key is its own, as on a phone.
    if (engine::Input::Current().TakeBack()) ButtonCloseClick();
    if (!open()) return;
    // Real time: an ad shown over a paused game still counts down.
    left_ = std::max(0.0f, left_ - engine::Time::unscaledDeltaTime());
    ShowCount();
}

void HouseAdPanel::ShowCount() {
    // Rounded up: 4.2 s left shows 5, and 0 appears only once the time is out, which is when an
    // interstitial's button must show.
    const int seconds = static_cast<int>(std::ceil(left_));
    if (seconds == shownSeconds_) return;  // the label changes once a second, not every frame
    shownSeconds_ = seconds;
    if (buttonClose) buttonClose->SetActive(closable());
    if (!textCount) return;
    if (seconds == 0) {
        textCount->text = kind_ == AdKind::rewarded ? dialog::Row(AllLanguages::adRewardReady) : std::string();
    } else {
        const LangRow& row = kind_ == AdKind::rewarded ? AllLanguages::adRewardIn : AllLanguages::adCloseIn;
        textCount->text = dialog::Row(row) + " " + std::to_string(seconds);
    }
    textCount->font = dialog::FontA();
}

namespace {

class HouseAd : public IAdUnit {
public:
    HouseAd(engine::Ref<HouseAdPanel> panel, AdKind kind, std::string identifier, IAdListener& listener)
        : panel_(std::move(panel)), kind_(kind), identifier_(std::move(identifier)), listener_(listener) {}
    ~HouseAd() override {
        // An ad destroyed while on screen takes the panel down with it.
        if (panel_) panel_->Forget(listener_);
    }
    void Load() override {
        loaded_ = false;
        if (!panel_) return listener_.OnAdFailed("no ad panel in this scene");
        if (identifier_.empty()) return listener_.OnAdFailed("no ad identifier");
        loaded_ = true;
        listener_.OnAdLoaded();
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || !panel_) return;
        // One ad on screen at a time, as on a phone: the other one fails to show.
        if (panel_->open()) return listener_.OnAdFailed("another ad is on screen");
        loaded_ = false;  // one ad, one showing
        panel_->Open(kind_, listener_);
    }

private:
    engine::Ref<HouseAdPanel> panel_;
    AdKind kind_;
    std::string identifier_;
    IAdListener& listener_;
    bool loaded_ = false;
};

}  // namespace

std::unique_ptr<IAdUnit> HouseAdNetwork::Create(AdKind kind, const std::string& identifier, IAdListener& listener) {
    return std::make_unique<HouseAd>(panel_, kind, identifier, listener);
}
