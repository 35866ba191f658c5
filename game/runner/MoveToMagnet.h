#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/track/TrackPartners.h"

// A coin in flight to an attractor: it leaves its segment, cannot be touched, and counts once
// when it reaches the target. The component stays on the coin, disabled, once the flight is
// over: a pooled coin's next flight reuses it (no allocation while running).
class MoveToMagnet : public engine::Behaviour<MoveToMagnet>, public IItemCarrier {
public:
    engine::Ref<engine::GameObject> myMagnet;
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    engine::Ref<engine::GameObject> oldParent;

    void OnEnable() override;
    void FixedUpdate() override;
    void DestroyMe();

    bool carrying() const override { return enabled(); }
    // True while `coin` is on its way to an attractor.
    static bool InFlight(const engine::GameObject& coin);
    // Starts `coin`'s flight to `target`.
    static void Launch(engine::GameObject& coin, engine::GameObject& target, float speedMove, float radiusEnd);

private:
    bool done_ = false;
};
