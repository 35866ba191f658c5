#pragma once
// The track subsystem in a scene: the segment pool (built while the loading bar fills), the
// stream on the main camera, and the airborne trail on the other pool. The content supplies
// the segment builder and the pooled objects.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/track/CreatePoolTerrains.h"

#include <vector>

class HighItemsController;
class TerrainController;

// The pool on `poolObject`, which survives scene loads, holding the catalogue of this launch.
CreatePoolTerrains* InstallTerrainPool(engine::GameObject& poolObject, const TerrainCatalogue& catalogue,
                                       SegmentBuilder build);

// The stream on the main camera's object, reading the pool of Modules::poolTerrains (built at
// once if the loading screen has not done it: a scene started on its own). Scenes of the
// catalogue are sorted into normal and bonus-road by their kind.
TerrainController* InstallTerrainStream(engine::GameObject& camera);

struct HighItemPools {
    std::vector<engine::GameObject*> coins;       // airborne coins, each with an ItemInformation
    std::vector<engine::GameObject*> items;       // airborne power-ups
    std::vector<engine::GameObject*> sparkles;    // coin reveal effects
    std::vector<engine::GameObject*> eatCoins;    // coin collection effects
    std::vector<engine::GameObject*> eatItems;    // item collection effects
};
// The airborne trail on `poolOthers`, taking ownership of the pooled objects (made its children).
HighItemsController* InstallHighItems(engine::GameObject& poolOthers, const HighItemPools& pools);
