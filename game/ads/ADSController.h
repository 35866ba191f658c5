#pragma once
// The game's one advertising component. It learns the network ("google", "facebook"; anything
// else shows no ads) and the ad identifiers from the remote configuration, requests one
// interstitial and one rewarded ad on the first frame after the network name has arrived, and
// keeps both preloaded. Interstitials are never shown during a run or over a dialog that waits
// for the player; a rewarded ad pays only when watched to its end.
#include "engine/core/Component.h"
#include "game/ads/AdNetwork.h"
#include "game/ads/AdSlot.h"
#include "game/core/GameFlowParts.h"

#include <functional>
#include <map>
#include <string>

class ADSController : public engine::Behaviour<ADSController>, public IInterstitialAds, public IRewardedAds {
public:
    static inline ADSController* Instance = nullptr;

    std::string adnetwork;
    std::string googleinterid, googlerewardid;
    std::string facebookinterid, facebookrewardid;
    int temp = 0;  // 1 once the ads have been requested

    // The adapter serving each network name (not owned; they outlive the controller).
    std::map<std::string, IAdNetwork*, std::less<>> networks;
    // Whether an interstitial may cover the screen now; by default not in a run nor over a
    // dialog that takes input.
    std::function<bool()> interstitialAllowed;

    // What the remote configuration delivers: the identifiers of a network's node ("admob",
    // "facebook") and the network's name. Values for an unknown node are ignored.
    void StoreIdentifiers(const std::string& node, const std::string& interid, const std::string& rewardid);
    void StoreNetwork(const std::string& name) { adnetwork = name; }

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;

    void RequestInterstitial();
    void ShowInterstitial() override;
    void ShowRewardBasedVideo();
    // Shows the rewarded ad; `watched` hears true only once it has been seen to its end, false
    // when closed early or when no ad is ready.
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool watched)> watched) override;

    const AdSlot& interstitial() const { return interstitial_; }
    const AdSlot& rewarded() const { return rewarded_; }

private:
    bool InterstitialAllowedNow() const;

    AdSlot interstitial_{AdKind::interstitial};
    AdSlot rewarded_{AdKind::rewarded};
};
