#pragma once
// What the ad controller needs of an advertising network: ad units that load, tell whether they
// are ready, show, and report what happened. Each network's SDK, the desktop house ad and the
// tests' scripted network implement it.
#include <memory>
#include <string>

enum class AdKind { interstitial, rewarded };

inline const char* ToString(AdKind kind) { return kind == AdKind::interstitial ? "interstitial" : "rewarded"; }

// Hears one ad unit. A network may call it from inside Load or Show, but never after the unit is gone.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdLoaded() = 0;
    virtual void OnAdFailed(const std::string& error) = 0;
    virtual void OnAdShown() = 0;
    // `watchedToEnd`: a rewarded ad was seen to its end (always false when closed early).
    virtual void OnAdClosed(bool watchedToEnd) = 0;
};

class IAdUnit {
public:
    virtual ~IAdUnit() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;
    virtual std::unique_ptr<IAdUnit> Create(AdKind kind, const std::string& identifier, IAdListener& listener) = 0;
    // Hands on what the network reported from its own thread; called every frame on the main loop.
    virtual void Poll() {}
};
