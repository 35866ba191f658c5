#pragma once
// Start-up in a scene: the loading screen (pool builders, progress bar, transition) and, in
// the main scene, the saved-progress loader that wakes before anything else reads Modules.
#include "engine/core/Engine.h"

#include "engine/core/GameObject.h"

// The objects the loading screen fills before the main scene; both survive the scene load.
struct LoadingPools {
    engine::GameObject* poolTerrains = nullptr;
    engine::GameObject* poolOthers = nullptr;
};
LoadingPools InstallLoadingScreen(engine::Engine& engine);
void InstallSavedProgress(engine::Engine& engine);
