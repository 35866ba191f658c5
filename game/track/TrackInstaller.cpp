/*
 * Puts the track's components on their scene objects and hands each what it works with. The pool
 * has to be installed before the stream, because the stream looks it up once and copies its pace
 * and scene kinds at that moment; this code carries no later change of them across. The airborne
 * trail is independent of both.
 */
#include "game/track/TrackInstaller.h"

#include "engine/core/Transform.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/track/HighItemsController.h"
#include "game/track/TerrainController.h"

CreatePoolTerrains* InstallTerrainPool(engine::GameObject& poolObject, const TerrainCatalogue& catalogue,
                                       SegmentBuilder build) {
    auto* pool = poolObject.AddComponent<CreatePoolTerrains>();
    pool->SetCatalogue(catalogue);
    pool->buildSegment = std::move(build);
    return pool;
}

TerrainController* InstallTerrainStream(engine::GameObject& camera) {
    auto* stream = camera.AddComponent<TerrainController>();
    CreatePoolTerrains* pool = OnPoolTerrains<CreatePoolTerrains>();
    if (pool && !pool->complete()) pool->BuildAll();
    stream->poolTerrains = pool;
    // Without a pool the stream is still returned, with a null pool, its own default pace and
    // nothing added to its scene lists.
    if (pool) {
        stream->numEditSpeed = pool->pace.numEditSpeed;
        stream->timeChangeSpeed = pool->pace.timeChangeSpeed;
        stream->stepSpeedMove = pool->pace.stepSpeedMove;
        // The lists hold positions in sceneKinds, so kinds of normal, bonusRoad, normal add 0 and
        // 2 to the normal list and 1 to the bonus list.
        for (std::size_t i = 0; i < pool->sceneKinds.size(); ++i)
            (pool->sceneKinds[i] == TerrainSceneKind::bonusRoad ? stream->listIndexScenesBonus
                                                                 : stream->listIndexScenesNormal)
                .push_back(static_cast<int>(i));
    }
    return stream;
}

HighItemsController* InstallHighItems(engine::GameObject& poolOthers, const HighItemPools& pools) {
    auto* trail = poolOthers.AddComponent<HighItemsController>();
    auto adopt = [&poolOthers](const std::vector<engine::GameObject*>& from,
                               std::vector<engine::Ref<engine::GameObject>>& into) {
        // Entries must not be null, since each is used unchecked; all start hidden and keep their
        // given order.
        for (engine::GameObject* object : from) {
            object->transform().SetParent(&poolOthers.transform(), false);
            object->SetActive(false);
            into.emplace_back(object);
        }
    };
    adopt(pools.coins, trail->listCoins);
    adopt(pools.items, trail->listItems);
    adopt(pools.sparkles, trail->listParCoins);
    adopt(pools.eatCoins, trail->listParEatCoins);
    adopt(pools.eatItems, trail->listParEatItems);
    return trail;
}
