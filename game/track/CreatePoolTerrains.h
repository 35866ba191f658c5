#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/startup/LoadController.h"
#include "game/track/TerrainCatalogue.h"

#include <functional>
#include <string>
#include <vector>

class TerrainInformation;

struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
};

struct ListUseTerrain {
    std::vector<engine::GameObject*> listTerrain;
};

// Turns a template into a new segment object under `parent`, with its TerrainInformation.
using SegmentBuilder = std::function<engine::GameObject*(const TerrainTemplate&, engine::GameObject& parent)>;

// Every segment a run can show, made once while the loading bar fills: one inactive instance
// per position of every scene, one instance per fixed step so the bar moves. The pool object
// survives scene loads and owns its instances for the life of the program; the game only
// activates, moves and deactivates them.
class CreatePoolTerrains : public engine::Behaviour<CreatePoolTerrains>, public IPoolBuilder {
public:
    std::vector<TerrainTemplate> listTypeTerrain;  // copies: the pool outlives any reload
    std::vector<ListCodeTerrain> listSceneTerrain;  // by scene index
    std::vector<ListUseTerrain> listUseTerrain;     // built, position for position
    std::vector<std::string> sceneNames;
    std::vector<TerrainSceneKind> sceneKinds;
    TerrainPace pace;
    SegmentBuilder buildSegment;

    int totalObject = 0;
    int runTime = 0;
    bool mesStart = false;
    int indexI = 0;
    int indexJ = 0;
    std::vector<engine::GameObject*> listTerrainNow;
    int builtDuringRun = 0;  // instances made while a run was on: should stay 0

    // Takes the templates and scene lists of a catalogue.
    void SetCatalogue(const TerrainCatalogue& catalogue);

    void Awake() override;
    void CallStart();
    float GetPercent() const;
    void FixedUpdate() override;
    // Builds what is left at once: for a scene started without the loading screen.
    void BuildAll();
    bool complete() const { return mesStart && runTime >= totalObject; }

    // Every letter and mission item of the pool makes the models it may wear this run.
    void PrepareGoalItems();

    // The segment at a scene position, or null before it is built.
    TerrainInformation* SegmentAt(int scene, int position) const;
    int SceneLength(int scene) const;

    void StartBuild() override { CallStart(); }
    float progress() const override { return GetPercent(); }

private:
    void BuildStep();
    const TerrainTemplate* FindTemplate(const std::string& code) const;
};
