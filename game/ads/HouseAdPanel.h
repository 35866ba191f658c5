#pragma once
// The desktop's full-screen ad: a house ad for the game, in the current language, with a
// countdown and a close button. An interstitial can be closed once its countdown has run out;
// a rewarded ad can be closed at any time and pays only when its countdown had ended.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ads/AdNetwork.h"

class HouseAdPanel : public engine::Behaviour<HouseAdPanel> {
public:
    static constexpr float kInterstitialSeconds = 3.0f, kRewardedSeconds = 5.0f;

    engine::Ref<engine::Text> textMark, textNote, textCount, textClose;
    engine::Ref<engine::GameObject> buttonClose;

    // Covers the screen and reports to `listener` until closed.
    void Open(AdKind kind, IAdListener& listener);
    bool open() const { return listener_ != nullptr; }
    bool closable() const { return open() && (kind_ == AdKind::rewarded || left_ <= 0.0f); }
    float secondsLeft() const { return left_; }
    // The listener is going away: the panel closes without telling it.
    void Forget(const IAdListener& listener);

    void ButtonCloseClick();
    void Update() override;

    ZV_METHODS(HouseAdPanel, engine::Component, ZV_METHOD(ButtonCloseClick))

private:
    void ShowCount();

    AdKind kind_ = AdKind::interstitial;
    IAdListener* listener_ = nullptr;
    float left_ = 0.0f;
    int shownSeconds_ = -1;
};

// Serves both network names on the desktop and in tests with the house ad: an ad with an
// identifier loads at once, one without fails as a network's would.
class HouseAdNetwork : public IAdNetwork {
public:
    explicit HouseAdNetwork(HouseAdPanel* panel) : panel_(panel) {}
    std::unique_ptr<IAdUnit> Create(AdKind kind, const std::string& identifier, IAdListener& listener) override;

private:
    engine::Ref<HouseAdPanel> panel_;
};
