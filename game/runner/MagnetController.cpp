/*
 * Scans around its own model on fixed steps and hands the coins it finds to MoveToMagnet, which
 * moves and collects them. The three attractor kinds share one scan, and a stronger one silences
 * the weaker.
 */
#include "game/runner/MagnetController.h"

#include "engine/core/Engine.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Transform.h"
#include "game/core/Modules.h"
#include "game/runner/MoveToMagnet.h"
#include "game/track/ItemInformation.h"

namespace {

constexpr std::size_t kMostHits = 256;  // far more colliders than the magnet's reach ever holds

}  // namespace

void MagnetController::Awake() { hits_.reserve(kMostHits); }

void MagnetController::FixedUpdate() {
    const float now = engine::Time::time();
    // The starting value of -1 lets the first scan through at once.
    if (oldTime >= 0.0f && now - oldTime < 0.1f) return;
    oldTime = now;
    // With magnet, sneakers and board all on, only the magnet scans.
    if (typeMagnet == TypeMagnet::hoverboard && (Modules::useMagnet || Modules::usePower)) return;
    if (typeMagnet == TypeMagnet::sneaker && Modules::useMagnet) return;
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    engine::GameObject* runner = Modules::mainCharacter.get();
    if (!physics || !runner) return;
    hits_.clear();
    physics->OverlapSphere(transform().position(), radiusMagnet, ~0u, hits_);
    const engine::Vector3 r = runner->transform().position();
    for (engine::GameObject* hit : hits_) {
        engine::GameObject& coin = *hit;
        auto* item = coin.GetComponent<ItemInformation>();
        // A coin already in flight is left alone, or each scan would start its flight again.
        if (!item || item->typeItem != TypeItems::coin || MoveToMagnet::InFlight(coin)) continue;
        if (coin.transform().childCount() == 0 || !coin.transform().GetChild(0)->gameObject().activeSelf()) continue;
        if (typeMagnet == TypeMagnet::magnet) {
            SetupCoins(coin, gameObject());
            continue;
        }
        const engine::Vector3 c = coin.transform().position();
        // With the runner at x = 1.0, a coin at 1.4 is in the lane and one at 1.6 is not.
        if (std::abs(r.x - c.x) <= 0.5f && r.y > c.y && r.z > c.z) SetupCoins(coin, *runner);
    }
}

void MagnetController::SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow) {
    MoveToMagnet::Launch(coinSet, objectFollow, speedMove, radiusEnd);
}
