#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// A coin in flight to an attractor: it leaves its segment, cannot be touched, and counts once
// when it reaches the target.
class MoveToMagnet : public engine::Behaviour<MoveToMagnet> {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Ref<engine::GameObject> oldParent;

    void Start() override;
    void FixedUpdate() override;
    void DestroyMe();

private:
    bool done_ = false;
};
