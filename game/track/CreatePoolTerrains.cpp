/*
 * Builds the segment pool in small steps and answers lookups into it. SetCatalogue must come
 * before CallStart, which counts the positions to build and can start only once. From there
 * FixedUpdate makes one segment per tick, or BuildAll loops to the end; both go through BuildStep
 * and share the cursor indexI, indexJ and the counter runTime, so either can continue what the
 * other began.
 */
#include "game/track/CreatePoolTerrains.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/track/ItemInformation.h"
#include "game/track/TerrainInformation.h"

void CreatePoolTerrains::SetCatalogue(const TerrainCatalogue& catalogue) {
    listTypeTerrain = catalogue.templates;
    pace = catalogue.pace;
    listSceneTerrain.clear();
    sceneNames.clear();
    sceneKinds.clear();
    // The three lists grow together, so one scene index fits the codes, the name and the kind
    // alike.
    for (const TerrainScene& scene : catalogue.scenes) {
        listSceneTerrain.push_back({scene.listTerrain});
        sceneNames.push_back(scene.name);
        sceneKinds.push_back(scene.kind);
    }
}

void CreatePoolTerrains::Awake() { engine().DontDestroyOnLoad(&gameObject()); }

void CreatePoolTerrains::CallStart() {
    if (mesStart) return;  // built once per program
    indexI = 0;
    indexJ = 0;
    runTime = 0;
    totalObject = 0;
    listTerrainNow.clear();
    for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
    mesStart = true;
}

// The cast keeps the division fractional: 30 of 120 built gives 0.25, where integer division would
// stay at 0 until the last segment.
float CreatePoolTerrains::GetPercent() const {
    // An empty catalogue has nothing to wait for.
    if (totalObject <= 0) return mesStart ? 1.0f : 0.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildStep();
}

// CallStart does nothing on a pool already begun, so this resumes at the cursor instead of
// building segments twice.
void CreatePoolTerrains::BuildAll() {
    CallStart();
    while (runTime < totalObject) BuildStep();
}

const TerrainTemplate* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    for (const TerrainTemplate& segment : listTypeTerrain)
        if (segment.codeTerrain == code) return &segment;
    return nullptr;
}

// Handles exactly one position, the one under the cursor. Finished segments gather in
// listTerrainNow and move to listUseTerrain once their scene is full, so SegmentAt finds a scene
// only after its last position is done.
void CreatePoolTerrains::BuildStep() {
    // Scenes may be empty only in a catalogue that was never checked; step over them.
    while (indexI < static_cast<int>(listSceneTerrain.size()) &&
           indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.push_back({std::move(listTerrainNow)});
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
    if (indexI >= static_cast<int>(listSceneTerrain.size())) return;
    const std::string& code = listSceneTerrain[indexI].listTerrain[indexJ];
    engine::GameObject* instance = nullptr;
    if (const TerrainTemplate* segment = FindTemplate(code); segment && buildSegment) {
        instance = buildSegment(*segment, gameObject());
        if (auto* information = instance->GetComponent<TerrainInformation>()) information->GetStart();
        instance->SetActive(false);
    }
    // A code without a template, or a missing buildSegment, still stores a null and counts as a
    // step. That keeps built positions in line with the catalogue and lets runTime reach
    // totalObject, which ends the loop in BuildAll.
    listTerrainNow.push_back(instance);
    if (Modules::statusGame == StatusGame::play) ++builtDuringRun;
    ++runTime;
    ++indexJ;
    if (indexJ >= static_cast<int>(listSceneTerrain[indexI].listTerrain.size())) {
        listUseTerrain.push_back({std::move(listTerrainNow)});
        listTerrainNow.clear();
        ++indexI;
        indexJ = 0;
    }
}

// Safe to repeat, as an item reuses a model copy it already has. Null entries come from codes that
// had no template.
void CreatePoolTerrains::PrepareGoalItems() {
    std::vector<ItemInformation*> items;
    for (const ListUseTerrain& scene : listUseTerrain)
        for (engine::GameObject* segment : scene.listTerrain) {
            if (!segment) continue;
            items.clear();
            segment->GetComponentsInChildren(items, true);
            for (ItemInformation* item : items) item->PrepareGoalModels();
        }
}

// Also null for an index out of range and for a position whose code had no template, so callers
// must test the result.
TerrainInformation* CreatePoolTerrains::SegmentAt(int scene, int position) const {
    if (scene < 0 || scene >= static_cast<int>(listUseTerrain.size())) return nullptr;
    const auto& list = listUseTerrain[scene].listTerrain;
    if (position < 0 || position >= static_cast<int>(list.size()) || !list[position]) return nullptr;
    return list[position]->GetComponent<TerrainInformation>();
}

// Counts catalogue codes, not built segments, so the length is right while the pool is still
// filling, when SegmentAt may return null for the same scene.
int CreatePoolTerrains::SceneLength(int scene) const {
    if (scene < 0 || scene >= static_cast<int>(listSceneTerrain.size())) return 0;
    return static_cast<int>(listSceneTerrain[scene].listTerrain.size());
}
