#pragma once
// The game's one advertising component. It learns the network ("google", "facebook"; anything
// else shows no ads) and the ad identifiers from the remote configuration, requests one
// interstitial and one rewarded ad on the first frame after the network name has arrived, and
// keeps both preloaded. Interstitials are never shown during a run or over a dialog that waits
// for the player; a rewarded ad pays only when watched to its end.
#include "engine/core/Component.h"
#include "game/ads/AdNetwork.h"
#include "game/ads/AdSlot.h"
#include "game/core/AdConfiguration.h"
#include "game/core/GameFlowParts.h"
#include "game/online/RemoteAdConfiguration.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class ADSController : public engine::Behaviour<ADSController>, public IInterstitialAds, public IRewardedAds {
public:
    static inline ADSController* Instance = nullptr;

    std::string adnetwork;
    std::string googleinterid, googlerewardid;
    std::string facebookinterid, facebookrewardid;
    int temp = 0;  // 1 once the ads have been requested

    // The adapter serving each network name.
    std::map<std::string, std::shared_ptr<IAdNetwork>, std::less<>> networks;
    // How long an interstitial asked for from a dialog waits for it to close (a dialog closing
    // plays its animation first); one still open after that takes input, and the ad is dropped,
    // as it is when the ask opened a dialog.
    static constexpr float kDialogWait = 1.0f;

    // What the remote configuration delivers: the identifiers of a network's node ("admob",
    // "facebook") and the network's name. Values for an unknown node are ignored.
    void StoreIdentifiers(const std::string& node, const std::string& interid, const std::string& rewardid);
    void StoreNetwork(const std::string& name) { adnetwork = name; }
    // Takes the fields a configuration read delivered; the others keep their values.
    void Apply(const AdConfiguration& arrived);
    // Reads the network and identifiers from the remote configuration at `configBase` (empty:
    // nothing is read, the ads wait for a network named otherwise).
    void ReadRemoteConfiguration(engine::HttpClient& http, std::string configBase);

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;
    // Shows an interstitial asked for this frame once the frame's buttons have done their work
    // (a button that opens a dialog asks first).
    void LateUpdate() override;

    void RequestInterstitial();
    // Asks for the interstitial: shown at the end of the frame if ready and no dialog is open,
    // never during a run.
    void ShowInterstitial() override;
    void ShowRewardBasedVideo();
    // Shows the rewarded ad; `watched` hears true only once it has been seen to its end, false
    // when closed early or when no ad is ready.
    void RequestRewardBasedVideo(bool autoShow, std::function<void(bool watched)> watched) override;

    const AdSlot& interstitial() const { return interstitial_; }
    const AdSlot& rewarded() const { return rewarded_; }

private:
    static bool InRun();

    float interstitialWait_ = -1.0f;  // >= 0: an interstitial asked for, waiting for its moment
    std::string askedOver_;           // the dialog on screen when it was asked for

    std::shared_ptr<RemoteAdConfiguration> remote_;  // shared: components are copyable
    AdSlot interstitial_{AdKind::interstitial};
    AdSlot rewarded_{AdKind::rewarded};
};
