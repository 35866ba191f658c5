#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"

#include <string>

// A builder of object pools that fills over several frames (the track pool), on the pool
// object; the loading screen shows its progress.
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

// The loading screen: builds the track pools while the bar fills, then loads the main scene.
class LoadController : public engine::Behaviour<LoadController> {
public:
    std::string nameSceneLoad = "MainGame";
    engine::Ref<engine::GameObject> poolTerrains;
    engine::Ref<engine::GameObject> poolOthers;
    engine::Ref<engine::Image> imgProgress;
    engine::Color colorStart{0.95f, 0.55f, 0.15f, 1.0f};
    engine::Color colorEnd{0.30f, 0.85f, 0.35f, 1.0f};
    engine::Ref<engine::GameObject> effectPanel;

    void CallStart();
    void CallRun();
    void CheckProgress();
    void NextScene();

    ZV_METHODS(LoadController, engine::Component, ZV_METHOD(CallStart), ZV_METHOD(CallRun), ZV_METHOD(CheckProgress),
               ZV_METHOD(NextScene))
};
