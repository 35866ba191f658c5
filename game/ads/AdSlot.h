#pragma once
// One preloaded ad of the selected network, kept loaded: created and loaded once asked, shown
// only when ready, loaded again after it closes, and after a failure once its retry delay has
// passed. The "google" network makes a new ad for every load and asks the ad whether it is
// ready; the "facebook" network loads the same ad again and keeps its own ready flag.
#include "game/ads/AdNetwork.h"
#include "game/ads/RetryDelay.h"

#include <functional>
#include <memory>
#include <string>

class AdSlot : public IAdListener {
public:
    static constexpr float kFirstRetry = 2.0f, kRetryCap = 60.0f;

    explicit AdSlot(AdKind kind) : kind_(kind) {}
    // A copy (a cloned controller) starts unrequested: an ad on screen belongs to one slot.
    AdSlot(const AdSlot& other) : kind_(other.kind_) {}
    AdSlot& operator=(const AdSlot&) = delete;

    // Creates and loads the ad on `network` (not owned; outlives the slot).
    void Request(IAdNetwork& network, const std::string& identifier, bool newAdPerLoad);
    bool Ready() const;
    // Shows the ad when ready; `closed` hears whether it was watched to its end. False, and
    // nothing shown, when it is not ready.
    bool Show(std::function<void(bool watchedToEnd)> closed = {});
    // Counts down a pending reload.
    void Tick(float deltaTime);

    bool requested() const { return network_ != nullptr; }
    const RetryDelay& retry() const { return retry_; }
    float reloadIn() const { return reloadIn_; }

    void OnAdLoaded() override;
    void OnAdFailed(const std::string& error) override;
    void OnAdShown() override;
    void OnAdClosed(bool watchedToEnd) override;

private:
    void Load();
    void Post(const char* happened) const;

    AdKind kind_;
    IAdNetwork* network_ = nullptr;
    std::string identifier_;
    bool newAdPerLoad_ = false;
    std::unique_ptr<IAdUnit> ad_;
    bool loadedFlag_ = false;  // the "facebook" ready flag
    RetryDelay retry_{kFirstRetry, kRetryCap};
    float reloadIn_ = -1.0f;  // < 0: no reload pending
    std::function<void(bool)> closed_;
};
