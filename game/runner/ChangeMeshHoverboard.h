#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <string>
#include <vector>

// One board's look: its code and the mesh and material of its deck.
struct SetupMeshHoverboard {
    std::string id;
    engine::MeshPtr mesh;
    engine::MaterialPtr material;
};

// A board display that takes the look of the selected board (Modules::codeSkisUse) whenever
// it is shown: its parent's mesh renderer gets that entry's mesh and material.
class ChangeMeshHoverboard : public engine::Behaviour<ChangeMeshHoverboard> {
public:
    std::vector<SetupMeshHoverboard> listHoverboard;
    void OnEnable() override;
    unsigned HookMask() const override { return 0; }
};
