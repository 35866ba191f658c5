/*
 * Dresses the parent's renderer as the selected board when enabled; the first entry with a
 * matching id wins, and without a match the old look stays.
 */
#include "game/runner/ChangeMeshHoverboard.h"

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"

void ChangeMeshHoverboard::OnEnable() {
    engine::Transform* parent = transform().parent();
    auto* renderer = parent ? parent->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return;
    for (const SetupMeshHoverboard& entry : listHoverboard)
        if (entry.id == Modules::codeSkisUse) {
            renderer->mesh = entry.mesh;
            renderer->material = entry.material;
            return;
        }
}
