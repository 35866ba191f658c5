#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "game/core/GameFlowParts.h"
#include "game/track/TerrainCatalogue.h"
#include "game/track/TrackPartners.h"

#include <string>
#include <vector>

class CreatePoolTerrains;
class TerrainInformation;

// The track under the runner. The runner never moves forward: the active segments move towards
// it at the game speed, the one that has passed behind is retired and the next of the current
// scene's sequence is placed in front of the last. It also raises the game speed during a run,
// switches scenes (a bonus road runs first as a reversed preview, then forward), slides the
// world back a little after a crash, counts the distance score and shows the next score to
// beat. When a run ends it records where the track stood, so the next run restarts on the same
// stretch with the same variants.
//
// Coordinates: the runner stays near z = 0 facing +z; segments sit at x = 0, y = 0, their
// reference point is their centre along z. On the main camera's object; one per scene.
class TerrainController : public engine::Behaviour<TerrainController>, public ITerrainPosition, public ITerrainScenes {
public:
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;
    std::vector<int> listIndexScenesBonus;
    int maxShowTerrainFront = kTerrainShownAhead;
    int maxShowTerrainBack = kTerrainShownAhead;
    int originMaxShowFront = kTerrainShownAhead;
    int originMaxShowBack = kTerrainShownAhead;
    int runFront = 1;  // 1 forward, -1 the reversed bonus preview
    std::vector<TerrainInformation*> listShowTerrain;
    int runCodeTerrain = 0;  // sequence position of the next segment to place
    float pointCodeTerrain = 0.0f;
    std::string listCodeTerrain;  // restore queue: codes joined by ";"
    float numEditSpeed = TerrainPace{}.numEditSpeed;  // world units per second at game speed 1
    float pointBySpeed = 1.0f;
    float timeChangeSpeed = TerrainPace{}.timeChangeSpeed;
    float stepSpeedMove = TerrainPace{}.stepSpeedMove;
    float destanShowMore = 15.0f;
    engine::Ref<engine::GameObject> effectAvatar;
    engine::Ref<engine::GameObject> containEffectAvatar;
    CreatePoolTerrains* poolTerrains = nullptr;
    float oldSpeedGame = 1.0f;
    int oldIndexScenesNow = -1;
    float pointFirst = 0.0f;
    float distanEffect = 3.0f;
    float speedEffect = 0.25f;
    float oldTimeEffect = 0.0f;

    static constexpr float kAvatarEffectSpacing = 0.2f;  // seconds
    static constexpr float kAvatarEffectLife = 1.0f;

    void Start() override;
    void ResetTerrain();
    void SetNewScene(int indexScene) override;
    void SetBonusScene() override;
    void AddNewTerrain(bool handleSafe);
    // Lays any scene out forward from its start, a bonus road too (it then repeats): for looking
    // at scenes with the tools; a run never calls it.
    void ShowScene(int indexScene);
    engine::Vector4 GetPointRunTerrain() override;
    const std::string& codesShown() const override { return listCodeTerrain; }
    void GetListCodeTerrainNow();
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void CreateEffectAvatar(const engine::SpritePtr& sprite, const std::string& name);
    void LateUpdate() override;

    // The score as the HUD shows it: rounded, at least seven digits.
    static std::string ScoreText(float score);

    int SceneLength() const;
    // The last placed segment, which things generated ahead of the runner ride on.
    TerrainInformation* lastActiveSegment() const {
        return listShowTerrain.empty() ? nullptr : listShowTerrain.back();
    }
    // Counts for the report.
    int segmentsPlaced = 0;
    int segmentsRetired = 0;
    float distanceRun = 0.0f;  // world units the track moved forward since the last reset

    ZV_METHODS(TerrainController, engine::Component, ZV_METHOD(UpdateSpeedMap), ZV_METHOD(UpdateSpeedBack))

private:
    void EnsurePool();
    void ClearShown();
    void Place(TerrainInformation* segment, bool handleSafe);
    TerrainInformation* ChooseVariant(int position, TerrainInformation* base);
    void EndBonusPreview(bool handleSafe);
    void MoveShown(float dz);
    void CrashSlide();
    void Retire();
    void CountScore(float distance);
    void UpdateScoreToBeat();
    void SetFakeCity(bool shown);
    void PostSceneChange();
    bool InNormalScenes(int scene) const;
};
