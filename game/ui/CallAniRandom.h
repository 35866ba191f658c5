#pragma once
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

#include <string>

// Plays an idle animation now and then (a wink, a bounce) while the home screen shows, so the
// screen never looks frozen and two such parts rarely move together.
class CallAniRandom : public engine::Behaviour<CallAniRandom> {
public:
    engine::Vector2 timeRandom{1.0f, 5.0f};  // seconds between plays, lowest and highest
    engine::Ref<engine::Animator> myAnimator;
    std::string nameTrigger = "TriPlay";

    void Start() override { Schedule(); }
    void PlayAnimation();

    unsigned HookMask() const override { return 0; }
    ZV_METHODS(CallAniRandom, engine::Component, ZV_METHOD(PlayAnimation))

private:
    void Schedule();
};
