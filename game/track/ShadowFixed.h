#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PhysicsQueries.h"

// A blob shadow under a character shown on the home or high-score page: a copy of the
// template laid on whatever allowed ground is below the probe point.
class ShadowFixed : public engine::Behaviour<ShadowFixed> {
public:
    static constexpr float kMaxDistance = 50.0f;  // farther ground casts no shadow
    static constexpr float kLift = 0.1f;          // keeps the blob off the ground it lies on

    engine::Ref<engine::GameObject> fakeShadow;    // template
    engine::Ref<engine::GameObject> pointRaycast;  // probe point; this object when unset
    unsigned colliderAllow = 0;                    // layer mask of ground the shadow may fall on
    engine::Ref<engine::GameObject> shadowShow;    // the copy, owned
    engine::RaycastHit hit;                        // last probe result

    void Update() override;
    void RemoveShadow();
    void SetActiveShadow(bool value);

private:
    bool ProbeGround();
    void PlaceShadow();
};
