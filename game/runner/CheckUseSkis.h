#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// The board on the runner's back: shown while the player owns boards and none is under the
// runner's feet.
class CheckUseSkis : public engine::Behaviour<CheckUseSkis> {
public:
    engine::Ref<engine::GameObject> boneControllSkis;  // the bone a ridden board hangs from
    engine::Ref<engine::GameObject> meshShowSkis;      // the board on the back

    void FixedUpdate() override;
};
