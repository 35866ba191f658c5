/*
 * Ties layer numbers 8 to 11 to the names other code looks up.
 */
#include "game/content/GameLayers.h"

#include "engine/core/Layers.h"

void RegisterGameLayers() {
    engine::Layers::Define(8, "KVL-Terrain");
    engine::Layers::Define(9, "KVL-Barrier");
    engine::Layers::Define(10, "KVL-Hero");
    engine::Layers::Define(11, "KVL-Night");
}
