#include "game/ads/AdSlot.h"

#include "engine/core/Log.h"
#include "game/core/GameEvents.h"

void AdSlot::Request(IAdNetwork& network, const std::string& identifier, bool newAdPerLoad) {
    network_ = &network;
    identifier_ = identifier;
    newAdPerLoad_ = newAdPerLoad;
    Load();
}

void AdSlot::Load() {
    if (!network_) return;
    loadedFlag_ = false;
    // A network that makes a new ad per load gets one each time; the other keeps its ad.
    if (newAdPerLoad_ || !ad_) ad_ = network_->Create(kind_, identifier_, *this);
    Post("requested");
    if (ad_) ad_->Load();
}

bool AdSlot::Ready() const {
    if (!ad_) return false;
    return newAdPerLoad_ ? ad_->IsLoaded() : loadedFlag_;
}

bool AdSlot::Show(std::function<void(bool)> closed) {
    if (!Ready()) {
        Post("ignored");
        return false;
    }
    loadedFlag_ = false;
    closed_ = std::move(closed);
    ad_->Show();
    return true;
}

void AdSlot::Tick(float deltaTime) {
    if (reloadIn_ < 0.0f) return;
    reloadIn_ -= deltaTime;
    if (reloadIn_ > 0.0f) return;
    reloadIn_ = -1.0f;
    Load();
}

void AdSlot::OnAdLoaded() {
    loadedFlag_ = true;
    retry_.Reset();
    Post("loaded");
}

void AdSlot::OnAdFailed(const std::string& error) {
    loadedFlag_ = false;
    engine::Log::Write(std::string("ads: ") + ToString(kind_) + " failed to load: " + error);
    Post("failed");
    // Loaded again from the next frame, not from inside the network's call that reported it.
    reloadIn_ = retry_.Next();
    // An ad that failed to show was not watched.
    if (auto closed = std::move(closed_)) {
        closed_ = nullptr;
        closed(false);
    }
}

void AdSlot::OnAdShown() { Post("shown"); }

void AdSlot::OnAdClosed(bool watchedToEnd) {
    loadedFlag_ = false;
    const bool watched = watchedToEnd && kind_ == AdKind::rewarded;
    Post(watched ? "watched" : "closed");
    reloadIn_ = 0.0f;
    if (auto closed = std::move(closed_)) {
        closed_ = nullptr;
        closed(watched);
    }
}

void AdSlot::Post(const char* happened) const { GameEvents::Post(event::AdHappened{ToString(kind_), happened}); }
