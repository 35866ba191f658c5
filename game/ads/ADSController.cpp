/*
 * Feeds configuration values into two ad slots and decides when an asked-for ad may appear. The
 * first Update that finds a network name requests both slots; every Update also polls the networks
 * before it ticks the slots' reload countdowns. ShowInterstitial only records an ask, and
 * LateUpdate later shows it, drops it or lets it wait, while a rewarded ask goes straight to its
 * slot.
 */
#include "game/ads/ADSController.h"

#include "engine/core/Time.h"
#include "game/core/GameEvents.h"
#include "game/core/Modules.h"

void ADSController::StoreIdentifiers(const std::string& node, const std::string& interid, const std::string& rewardid) {
    if (node == "admob") {
        googleinterid = interid;
        googlerewardid = rewardid;
    } else if (node == "facebook") {
        facebookinterid = interid;
        facebookrewardid = rewardid;
    }
}

void ADSController::Apply(const AdConfiguration& arrived) {
    if (arrived.googleinterid) googleinterid = *arrived.googleinterid;
    if (arrived.googlerewardid) googlerewardid = *arrived.googlerewardid;
    if (arrived.facebookinterid) facebookinterid = *arrived.facebookinterid;
    if (arrived.facebookrewardid) facebookrewardid = *arrived.facebookrewardid;
    if (arrived.adnetwork) adnetwork = *arrived.adnetwork;
}

void ADSController::ReadRemoteConfiguration(engine::HttpClient& http, std::string configBase) {
    if (configBase.empty()) return;
    remote_ = std::make_shared<RemoteAdConfiguration>(http, std::move(configBase),
                                                      [this](const AdConfiguration& arrived) { Apply(arrived); });
    remote_->Start();
}

void ADSController::OnDestroy() {
    // If another controller woke later, Instance is that one's and must survive this one's end.
    if (Instance == this) Instance = nullptr;
}

void ADSController::Update() {
    if (remote_) {
        remote_->Poll();
        if (remote_->finished()) remote_.reset();
    }
    // Done once: the slots copy the identifiers they are given, so these must be stored no later
    // than the network's name.
    if (!adnetwork.empty() && temp == 0) {
        temp = 1;
        RequestInterstitial();
    }
    for (const auto& [name, network] : networks)
        if (network) network->Poll();
    const float step = engine::Time::unscaledDeltaTime();
    interstitial_.Tick(step);
    rewarded_.Tick(step);
}

void ADSController::RequestInterstitial() {
    const auto found = networks.find(adnetwork);
    if (found == networks.end() || !found->second) return;
    IAdNetwork& network = *found->second;
    if (adnetwork == "google") {
        interstitial_.Request(network, googleinterid, true);
        rewarded_.Request(network, googlerewardid, true);
    } else if (adnetwork == "facebook") {
        interstitial_.Request(network, facebookinterid, false);
        rewarded_.Request(network, facebookrewardid, false);
    }
}

bool ADSController::InRun() {
    switch (Modules::statusGame) {
        case StatusGame::start:
        case StatusGame::play:
        case StatusGame::flyScene:
        case StatusGame::bonusEffect: return true;
        default: return false;
    }
}

void ADSController::ShowInterstitial() {
    if (InRun()) {
        GameEvents::Post(event::AdHappened{ToString(AdKind::interstitial), "ignored"});
        return;
    }
    // A repeated ask restarts neither the wait nor the dialog it is tied to.
    if (interstitialWait_ >= 0.0f) return;
    interstitialWait_ = 0.0f;
    askedOver_ = std::string(Modules::pages.ShownDialog().value_or(""));
}

void ADSController::LateUpdate() {
    if (interstitialWait_ < 0.0f) return;
    // A run may have begun since the ask.
    if (InRun()) {
        interstitialWait_ = -1.0f;
        GameEvents::Post(event::AdHappened{ToString(AdKind::interstitial), "ignored"});
        return;
    }
    if (const auto dialog = Modules::pages.ShownDialog()) {
        // The dialog the ask came from may still be closing; one opened since waits for the player.
        interstitialWait_ += engine::Time::unscaledDeltaTime();
        // With frames of 0.25 s, the dialog of the ask is waited for at 0.25 to 1.0 and the ad is
        // dropped at 1.25; a dialog of another name drops it at once.
        if (*dialog == askedOver_ && interstitialWait_ <= kDialogWait) return;
        interstitialWait_ = -1.0f;
        GameEvents::Post(event::AdHappened{ToString(AdKind::interstitial), "ignored"});
        return;
    }
    interstitialWait_ = -1.0f;
    // When the slot is not ready the ask is spent here, not kept until an ad loads.
    interstitial_.Show();
}

void ADSController::ShowRewardBasedVideo() { rewarded_.Show(); }

void ADSController::RequestRewardBasedVideo(bool, std::function<void(bool)> watched) {
    // Show gets a copy, so watched can still be called here after a refusal.
    if (rewarded_.Show(watched)) return;
    if (watched) watched(false);  // nothing to watch: the caller's offer stays open
}
