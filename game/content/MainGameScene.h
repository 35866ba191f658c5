#pragma once
#include "engine/core/Engine.h"

// The one scene the game plays in. Later parts add their objects to it here.
constexpr const char* kMainGameScene = "MainGame";

// Number of sources in the sound-effect pool.
constexpr int kEffectSources = 8;

void BuildMainGameScene(engine::Engine& engine);
