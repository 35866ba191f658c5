#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Wakes with the main scene: counts the launch and reads the saved progress.
class LoadDataGame : public engine::Behaviour<LoadDataGame> {
public:
    engine::Ref<engine::GameObject> listResources;

    void Awake() override;
};
