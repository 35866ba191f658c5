#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

class TerrainController;

// The track's pools on the loading screen's persistent objects: the segments of this launch's
// catalogue (built while the bar fills) and the airborne trail with its effects.
void InstallTrackPools(engine::GameObject& poolTerrains, engine::GameObject& poolOthers);

// The streamed track on the main camera. A scene started without the loading screen makes the
// pools here, and builds them at once.
TerrainController* InstallStreamedTrack(engine::Engine& engine, engine::GameObject& camera);
