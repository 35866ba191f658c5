#pragma once
#include "engine/core/Engine.h"

// The one scene the game plays in, assembled from the subsystems' installers in order.
constexpr const char* kMainGameScene = "MainGame";

void BuildMainGameScene(engine::Engine& engine);
