/*
 * Gives each anchored collider box of a model its layer and collider, then lets MarkObstacle add
 * the contact data for its kind.
 */
#include "game/content/ModelColliders.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/track/BarrierInformation.h"

namespace {

void MarkObstacle(engine::GameObject& anchor, model::ColliderKind kind, engine::GameObject* obstacle) {
    using model::ColliderKind;
    // Ceilings still sit on the barrier layer, but like ground they carry no BarrierInformation.
    if (kind == ColliderKind::Ground || kind == ColliderKind::Ceiling) return;
    auto* info = anchor.AddComponent<BarrierInformation>();
    info->parentBarrier = obstacle;
    switch (kind) {
        case ColliderKind::Roof:
        case ColliderKind::Ramp: info->typeBarrier = TypeBarrier::neverFall; break;
        case ColliderKind::Barrier: info->typeBarrier = TypeBarrier::alwaysFall; break;
        // The side is read once from the anchor's world x, with 0 counting as right, so the model
        // must already stand in place: x -5 sets isWallLeft, x 5 isWallRight.
        case ColliderKind::Wall:
            // A wall left of the track is hit with the runner's left side.
            if (anchor.transform().position().x < 0.0f)
                info->isWallLeft = true;
            else
                info->isWallRight = true;
            info->neverDestroy = true;
            break;
        // Other kinds keep the component's own defaults.
        default: break;
    }
}

}  // namespace

void AttachColliders(const model::WorldModel& model) {
    const int terrain = engine::Layers::NameToLayer("KVL-Terrain");
    const int barrier = engine::Layers::NameToLayer("KVL-Barrier");
    for (const model::ColliderBox& box : model.colliders) {
        if (!box.anchor) continue;
        box.anchor->layer = box.kind == model::ColliderKind::Ground ? terrain : barrier;
        box.anchor->AddComponent<engine::BoxCollider>();  // the anchor's scale is the box
        MarkObstacle(*box.anchor, box.kind, model.root);
    }
}
