#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/Modules.h"
#include "game/track/BarrierInformation.h"

// An obstacle on a segment. Each placement it decides whether it appears or hands over to its
// alternative; a live one drives towards the runner when it has a speed, leaves once far
// behind, and may sound its horn and light up once per pass when the runner is in its way.
// Movement runs in fixed steps, a fixed distance per step, as the runner's contacts expect.
class BarrierController : public engine::Behaviour<BarrierController>, public IBarrierController {
public:
    float lengthBarrier = 0.0f;  // along z; the reference point is the centre
    int percentShow = 100;
    float speedMove = 0.0f;  // per fixed step, times the game speed; negative drives at the runner
    engine::Ref<engine::GameObject> objectOther;
    float farMoreHide = 0.0f;  // extra distance behind the runner before it leaves
    engine::Ref<engine::GameObject> listLights;
    AudioClipPtr audioHorn;
    int percentPlay = 100;
    float distancePlay = 70.0f;  // how far ahead the horn is tried
    bool statusPlay = false;     // the horn has been tried on this pass
    bool startNow = false;       // live on this placement

    // How close the runner must be for the horn: in height and sideways.
    static constexpr float kHornHeight = 7.0f;
    static constexpr float kHornSideways = 5.0f;

    void CallStart();
    void ResetBarrier() override { startNow = false; }
    void FixedUpdate() override;

private:
    void TryHorn(float z);
    void SetLights(bool on);
};
