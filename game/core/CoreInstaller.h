#pragma once
// The game core in a scene: the pool of sound-effect sources every part plays through, and the
// background music looping on the main camera. The clips must be in Modules already.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// Number of sources in the sound-effect pool.
constexpr int kEffectSources = 8;

void InstallGameAudio(engine::Engine& engine, engine::GameObject* musicOn, int effectSources = kEffectSources);
