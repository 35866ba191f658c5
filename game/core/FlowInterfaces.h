#pragma once
// What the game flow asks of parts that live on scene objects. Each part implements its
// interface on its component; the flow looks the component up where the scene keeps it and
// skips the step when there is none (a scene that lacks the part, or a test scene).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string>

// A page whose controller sits on the "MainCamera" child of its container.
class IPage {
public:
    virtual ~IPage() = default;
    virtual void CallStart() = 0;
};

// The runner, on Modules::mainCharacter.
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

// Collider parts of an obstacle, which a revive may clear away.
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
    virtual const std::string& listCodeTerrain() const = 0;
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

// A booster button under Modules::containButtonBuy.
class IBoosterButton {
public:
    virtual ~IBoosterButton() = default;
    virtual const std::string& itemCode() const = 0;
};

// A builder of object pools that fills over several frames (the track pool), on
// Modules::poolTerrains; the loading screen shows its progress.
class IPoolBuilder {
public:
    virtual ~IPoolBuilder() = default;
    virtual void StartBuild() = 0;
    virtual float progress() const = 0;  // 0 to 1
};

// A full-screen transition panel whose closing effect covers a scene change.
class ITransitionPanel {
public:
    virtual ~ITransitionPanel() = default;
    virtual void CallClose() = 0;
};

// The runner's power-ups, which take over parts of its movement while they last.
class IRunnerPowerUps {
public:
    virtual ~IRunnerPowerUps() = default;
    virtual void ResetItemUse() = 0;              // remove power-up models, undo the multiplier
    virtual void RemoveJumperItem(bool withClip) = 0;
    virtual void RemoveRocketItem(bool withClip) = 0;
    virtual void RemoveCableItem(bool withClip) = 0;
    virtual void RemoveHoverboardPanels() = 0;    // closing them ends the hoverboard ride
    virtual bool FlightPanelOpen() const = 0;     // a jetpack or hoverbike timer is running
    virtual void PlaySparksSkis(bool left) = 0;
    virtual void ShowHiddenBoard() = 0;           // the board model hidden for a summon or a flight
};

// The terrain stream's scene changes, on the main camera's object.
class ITerrainScenes {
public:
    virtual ~ITerrainScenes() = default;
    virtual void SetNewScene(int index) = 0;  // -1: the next scene of the sequence
    virtual void SetBonusScene() = 0;
};

// A dialog that shows itself with an opening animation and starts its own logic.
class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void StartShowMessage() = 0;
};

// The main page's record button.
class IRecordButton {
public:
    virtual ~IRecordButton() = default;
    virtual void ButtonStopRecord() = 0;
};

// The pursuer's visibility and near point.
class IPursuerView {
public:
    virtual ~IPursuerView() = default;
    virtual void ShowMesh() = 0;
    virtual void HideMesh() = 0;
    virtual void SetNearFarPoint(bool newPointX) = 0;
};
