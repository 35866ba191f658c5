#pragma once
// Small tracks built in code: bare segments, obstacles and items on them, and the stream on a
// "MainCamera" over a pool made from a catalogue written in the test.
#include "GameStateFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameEvents.h"
#include "game/track/BarrierController.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"
#include "game/track/TrackInstaller.h"

#include <string>
#include <vector>

namespace track_test {

using engine::GameObject;
using engine::Vector3;

inline GameObject* Child(GameObject* parent, const std::string& name, const Vector3& at = Vector3(0.0f)) {
    GameObject* object = GameObject::Create(name);
    if (parent) object->transform().SetParent(&parent->transform(), false);
    object->transform().localPosition = at;
    return object;
}

// A segment with the two coin groups every segment has and nothing on them.
inline TerrainInformation* MakeSegment(const std::string& code, float length, GameObject* parent = nullptr) {
    GameObject* root = Child(parent, code);
    auto* segment = root->AddComponent<TerrainInformation>();
    segment->codeTerrain = code;
    segment->lengthTerrain = length;
    segment->coinDisplays = Child(root, "CoinDisplays");
    segment->coinInsteads = Child(root, "CoinInsteads");
    return segment;
}

inline TerrainInformation* MakeSegment(const TerrainTemplate& from, GameObject* parent) {
    TerrainInformation* segment = MakeSegment(from.codeTerrain, from.lengthTerrain, parent);
    segment->listTerrainRan = from.listTerrainRan;
    segment->percentRan = from.percentRan;
    segment->supportMenu = from.supportMenu;
    return segment;
}

inline BarrierController* AddObstacle(GameObject* parent, const std::string& name, const Vector3& at, float length) {
    auto* obstacle = Child(parent, name, at)->AddComponent<BarrierController>();
    obstacle->lengthBarrier = length;
    return obstacle;
}

inline ItemInformation* AddItem(GameObject* parent, const std::string& name, const Vector3& at,
                                TypeItems type = TypeItems::key) {
    auto* item = Child(parent, name, at)->AddComponent<ItemInformation>();
    item->typeItem = type;
    return item;
}

}  // namespace track_test

class TrackTest : public GameStateTest {
protected:
    TrackTest() { Modules::gameGuide = "NO"; }

    // The pool of `catalogueJson`, built at once, and the stream over it on the main camera.
    void Stream(const std::string& catalogueJson) {
        auto load = TerrainCatalogueFromText(catalogueJson, "test.json");
        ASSERT_TRUE(load.catalogue) << load.error;
        Stream(*load.catalogue);
    }
    // The same for a catalogue made in the test, which may be one the loader refuses.
    void Stream(const TerrainCatalogue& catalogue) {
        poolObject = engine::GameObject::Create("PoolTerrains");
        Modules::poolTerrains = poolObject;
        pool = InstallTerrainPool(*poolObject, catalogue, [](const TerrainTemplate& from, engine::GameObject& parent) {
            return &track_test::MakeSegment(from, &parent)->gameObject();
        });
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        terrain = InstallTerrainStream(*camera);
        Frame();
    }

    // Restarts the stream at a saved place, as a reset between runs does.
    void ResetAt(int scene, int position, float z = 0.0f, const std::string& codes = "") {
        Modules::indexTypeTerrain = scene;
        Modules::indexRunTerrain = position;
        Modules::pointRunTerrain = z;
        Modules::listCodeTerrain = codes;
        terrain->ResetTerrain();
    }

    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const TerrainInformation* segment : terrain->listShowTerrain) codes.push_back(segment->codeTerrain);
        return codes;
    }

    // Where in the current scene each active instance was pooled.
    std::vector<int> PooledPositions() const {
        std::vector<int> positions;
        for (const TerrainInformation* segment : terrain->listShowTerrain) {
            int found = -1;
            for (int p = 0; p < pool->SceneLength(terrain->indexScenesNow); ++p)
                if (pool->SegmentAt(terrain->indexScenesNow, p) == segment) found = p;
            positions.push_back(found);
        }
        return positions;
    }

    // Runs the stream in play until `count` more segments have been retired.
    void RunSegments(int count) {
        const int target = terrain->segmentsRetired + count;
        for (int guard = 0; guard < 20000 && terrain->segmentsRetired < target; ++guard) Frame(0.02f);
        ASSERT_EQ(terrain->segmentsRetired, target) << "the stream stopped";
    }

    engine::GameObject* poolObject = nullptr;
    CreatePoolTerrains* pool = nullptr;
    engine::GameObject* camera = nullptr;
    TerrainController* terrain = nullptr;
    GameEventReader events{true};
};
