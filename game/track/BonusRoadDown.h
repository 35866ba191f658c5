#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// A bonus road tile: when the runner touches it, it dips, comes back up, and after a short
// random wait collapses.
class BonusRoadDown : public engine::Behaviour<BonusRoadDown> {
public:
    engine::Ref<engine::GameObject> parentTran;
    engine::Vector2 timeFall{0.1f, 0.5f};
    float timeDownStart = 0.2f, speedDownStart = 16.0f;
    float timeDownEnd = 0.4f, speedDownEnd = 8.0f;
    float timeDownTrap = 2.0f, speedDownTrap = 70.0f;
    int percentPlay = 100;

    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void StartTrap();
    bool GetStatusTrap() const { return startRunTrap; }

    ZV_METHODS(BonusRoadDown, engine::Component, ZV_METHOD(StartTrap))

private:
    void MoveParent(float dy);
    static float PhaseStep(float& elapsed, float duration, float dt);
    bool statusRun = false;
    float runStart = 0.0f, runEnd = 0.0f, runTrap = 0.0f;
    bool startRunStart = false, startRunEnd = false, startRunTrap = false;
};
