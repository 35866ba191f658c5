#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/track/WorldLookInstaller.h"

// The world around the track that every playing scene shares: sky, sun, fog, the bending
// horizon, the railway with its platforms and signals, the city and its skyline.
struct WorldDressing {
    engine::GameObject* sky = nullptr;
    engine::GameObject* bend = nullptr;     // the world-bending controller and its driver
    engine::GameObject* railway = nullptr;  // track pieces, signals and parked trains
    WorldLookParts look;                    // what the world-look components animate
};

// `segments` straight pieces of track starting behind the runner. The scene hands `look` to
// InstallWorldLook to bring it to life.
WorldDressing BuildWorldDressing(engine::Engine& engine, int segments = 13);
