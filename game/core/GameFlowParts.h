#pragma once
// What the game flow in Modules asks of parts that live on scene objects. Each part implements
// its interface on its component; the flow looks the component up where the scene keeps it and
// skips the step when there is none (a scene that lacks the part, or a test scene).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>

// A page whose controller sits on the "MainCamera" child of its container.
class IPage {
public:
    virtual ~IPage() = default;
    virtual void CallStart() = 0;
};

// The run's overlay (score, coins, pause button), on the main camera's object: it goes when the
// run has ended, before the page that follows opens.
class IRunOverlay {
public:
    virtual ~IRunOverlay() = default;
    virtual void HideRunOverlay() = 0;
};

// The runner, on Modules::mainCharacter (HeroController).
class IRevivableRunner {
public:
    virtual ~IRevivableRunner() = default;
    virtual void ResetItemUse() = 0;  // remove power-up models, undo the multiplier
    virtual void ReStart() = 0;       // back to lane 0 and running after a revive
    virtual void SetStatusRun() = 0;  // the runner's own state becomes "run"
};

// The pursuer behind the runner.
class IPursuer {
public:
    virtual ~IPursuer() = default;
    virtual void ReStart(bool firstStart) = 0;
};

// Collider parts of an obstacle, which a revive may clear away (BarrierInformation).
class IObstaclePart {
public:
    virtual ~IObstaclePart() = default;
    virtual engine::GameObject* parentObstacle() const = 0;
    virtual bool keptWhenCleared() const = 0;  // never cleared away
    virtual void ResetParentObstacle() = 0;
};

// Items on the track, which a revive clears unless they mark gates or tunnels.
class IClearableItem {
public:
    virtual ~IClearableItem() = default;
    virtual bool keptOnRevive() const = 0;
    virtual void ResetItem() = 0;
};

// The terrain stream, on the main camera's object.
class ITerrainPosition {
public:
    virtual ~ITerrainPosition() = default;
    // (scene index, sequence position of the first active segment or -1,
    //  z of the first active segment, ground height under the runner)
    virtual engine::Vector4 GetPointRunTerrain() = 0;
    virtual const std::string& codesShown() const = 0;  // the restore queue the snapshot rebuilt
};

// The main page's swipe thresholds, on the main camera's object.
class ISwipeThresholds {
public:
    virtual ~ISwipeThresholds() = default;
    virtual engine::Vector2 originSwipeDist() const = 0;
    virtual void SetMinSwipeDist(const engine::Vector2& distance) = 0;
};

// The advertising controller.
class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual void ShowInterstitial() = 0;
};

// The advertising controller's rewarded video. `watched` hears whether the player saw it to the
// end, perhaps frames later, perhaps never; whoever asks must still exist to take the reward.
class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual void RequestRewardBasedVideo(bool autoShow, std::function<void(bool watched)> watched) = 0;
};

// The loader of the targets to beat, on Modules::listResources.
class ITargetsLoader {
public:
    virtual ~ITargetsLoader() = default;
    virtual void CallStart() = 0;
};

// The airborne items of the track, on Modules::poolOthers.
class IHighItems {
public:
    virtual ~IHighItems() = default;
    virtual void ResetAllItems() = 0;
};

// The run's booster buttons, on the main page: built again when a reward changes what they offer.
class IBoosterButtons {
public:
    virtual ~IBoosterButtons() = default;
    virtual void RebuildBoosterButtons() = 0;
};

// A booster button under Modules::containButtonBuy.
class IBoosterButton {
public:
    virtual ~IBoosterButton() = default;
    virtual const std::string& itemCode() const = 0;
};

// The runner's hoverboard, on Modules::mainCharacter: a double tap rides it.
class IHoverboardRider {
public:
    virtual ~IHoverboardRider() = default;
    virtual void UseSkis() = 0;
};

// A banner or pop-up of the run's overlay that hides itself a while after it is shown.
class IBannerFade {
public:
    virtual ~IBannerFade() = default;
    virtual void Show() = 0;  // shown again from the start, with a new wait
};

// A banner line's shading from one colour to another; the flow sets the end colour.
class ILineShading {
public:
    virtual ~ILineShading() = default;
    virtual void SetEndColor(const engine::Color& color) = 0;
};
