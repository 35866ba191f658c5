#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Wakes with the main scene: counts the launch and reads the saved progress.
class LoadDataGame : public engine::Behaviour<LoadDataGame> {
public:
    static constexpr int kMaxLaunchCount = 1000;
    engine::Ref<engine::GameObject> listResources;

    void Awake() override;
};
