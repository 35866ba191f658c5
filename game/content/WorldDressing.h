#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/content/models/TrackPieces.h"
#include "game/track/WorldLookInstaller.h"

// The world around the track that every playing scene shares: sky, sun, fog, the bending
// horizon, the railway with its platforms and signals, the city and its skyline.
struct WorldDressing {
    engine::GameObject* sky = nullptr;
    engine::GameObject* bend = nullptr;     // the world-bending controller and its driver
    engine::GameObject* railway = nullptr;  // track pieces, signals and parked trains
    engine::GameObject* cityBackdrop = nullptr;  // the far skyline, hidden on the bonus road
    WorldLookParts look;                    // what the world-look components animate
};

// The fixed stretch of railway a scene keeps: straight pieces from behind the home view on,
// with or without the parked trains and the bridge a fixed track shows ahead of the runner.
struct RailwayStretch {
    int segments = 4;
    bool trainsAhead = false;
};
// Where a streamed track takes over from the fixed railway: its first segment's near end.
constexpr float kStreamStartZ = -20.0f;

// A signal post with one lamp that cycles (the other two stay dark), not yet cycling.
TrafficSignal BuildTrafficSignal(engine::GameObject* parent, model::Side side, float z);

// The scene hands `look` to InstallWorldLook to bring it to life.
WorldDressing BuildWorldDressing(engine::Engine& engine, RailwayStretch stretch);
