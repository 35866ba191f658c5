#pragma once
#include "engine/core/Engine.h"

// The online parts of the main scene: the per-frame pump of the game's HTTP client, the
// country look-up, and the loader of the targets to beat on Modules::listResources (which
// must be installed first).
void InstallOnline(engine::Engine& engine);
