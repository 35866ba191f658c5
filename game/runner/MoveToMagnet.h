#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/track/TrackPartners.h"

// A coin in flight to an attractor: it leaves its segment, cannot be touched, and counts once
// when it reaches the target. Every coin of the scene gets one at load, disabled, and keeps it
// between flights: a flight in a run allocates nothing.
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
    // Gives every coin under the scene's roots, shown or hidden, its flight, disabled (those
    // that have one keep it).
    static void ReadyEveryCoin(const engine::Engine& engine);
    // A flight for `coin`, attached disabled.
    static MoveToMagnet* AttachDisabled(engine::GameObject& coin);

private:
    bool done_ = false;
};
