#pragma once
// Start-up in a scene: the loading screen (pool builders, progress bar, transition) and, in
// the main scene, the saved-progress loader that wakes before anything else reads Modules.
#include "engine/core/Engine.h"

void InstallLoadingScreen(engine::Engine& engine);
void InstallSavedProgress(engine::Engine& engine);
