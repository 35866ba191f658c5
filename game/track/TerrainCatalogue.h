#pragma once
// The track catalogue as the designers write it (assets/track/*.json): segment templates with
// their content, and the scenes as ordered lists of template codes. Plain data, checked once
// at start-up; the pool and the content builder read it and never need to check it again.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What can stand on a segment. The content builder turns each kind into a model.
enum class TerrainObstacleKind : std::uint8_t {
    standingTrain,
    movingTrain,
    trainRamp,
    highBarrier,
    lowBarrier,
    signBarrier,
    bufferStop,
    sideWall,  // a wall along one lane, `length` long: the runner changes lanes to pass it
    tunnel,    // over every lane, `length` long; its start and end markers come with it
};

// What can be picked up on a segment (shop-only boosts never lie on the track).
enum class TerrainItemKind : std::uint8_t {
    coin,
    key,
    sneakers,
    magnet,
    jetpack,
    multiplier,
    mysteryBox,
    trampoline,
    bonusRoad,
    bonusBox,  // the chest at the end of the bonus road
    missionItem,
    letter,  // a challenge letter
    balloon,
    hoverbike,
};

// The names the files use, one table per kind so the loader and the builder agree.
std::span<const std::pair<std::string_view, TerrainObstacleKind>> TerrainObstacleKindNames();
std::span<const std::pair<std::string_view, TerrainItemKind>> TerrainItemKindNames();
std::string_view NameOf(TerrainObstacleKind kind);
std::string_view NameOf(TerrainItemKind kind);
// Side dressings a segment may name; the empty name is none.
std::span<const std::string_view> TerrainSideDressingNames();

// Across the track: lanes are this far apart, and a free x must stay on the bed.
constexpr float kTerrainLaneSpacing = 5.0f;
constexpr float kTerrainMaxAbsX = 8.0f;

// One placed thing, in the segment's space: z around the segment's centre.
struct TerrainPlacement {
    std::optional<int> lane;  // -1, 0, 1; when absent `x` is used
    float x = 0.0f;           // the lane's x when a lane is given
    float y = 0.0f;           // height above the rails (coins on roofs, in the air)
    float z = 0.0f;
    bool alternative = false;  // hidden on placement; shown by an obstacle that stays away
};

struct TerrainObstacle {
    TerrainObstacleKind kind = TerrainObstacleKind::standingTrain;
    TerrainPlacement at;
    float length = 0.0f;   // along z, for the kinds that are built to a length (walls, tunnels)
    int percentShow = 100;  // chance that it appears; otherwise its alternative does
    int style = 0;          // trains: the colour variant
};

struct TerrainItem {
    TerrainItemKind kind = TerrainItemKind::coin;
    TerrainPlacement at;
    int percentShow = 100;
};

// Kinds that are built to the length the designer gives.
bool HasOwnLength(TerrainObstacleKind kind);

struct TerrainTemplate {
    std::string codeTerrain;
    float lengthTerrain = 40.0f;
    std::vector<std::string> listTerrainRan;  // codes that may be placed instead
    int percentRan = 0;
    bool supportMenu = true;
    std::string sideDressing;  // one of TerrainSideDressingNames()
    std::vector<TerrainObstacle> obstacles;
    std::vector<TerrainItem> items;  // coin lines are already spread out, one entry per coin
    std::string source;              // the file it came from, for later messages
};

enum class TerrainSceneKind : std::uint8_t { normal, bonusRoad };

// The stream keeps this many segments placed ahead (one more on a bonus road); a variant is
// borrowed from a copy at another position of its scene, never from one of those about to be
// placed or still in view.
constexpr int kTerrainShownAhead = 4;
int TerrainShownAhead(TerrainSceneKind kind);

// How fast the world runs and how quickly it speeds up: world units per second at game speed
// 1, and a step of the game speed every so many seconds of play.
struct TerrainPace {
    float numEditSpeed = 30.0f;
    float timeChangeSpeed = 3.0f;
    float stepSpeedMove = 0.001f;
};

struct TerrainScene {
    std::string name;
    TerrainSceneKind kind = TerrainSceneKind::normal;
    std::vector<std::string> listTerrain;  // codes in order; a code may repeat
    std::string source;
};

struct TerrainCatalogue {
    std::vector<TerrainTemplate> templates;
    std::vector<TerrainScene> scenes;  // a scene's index is its position here
    TerrainPace pace;

    const TerrainTemplate* Find(std::string_view code) const;
    // Catalogue indices of the scenes of one kind, in order.
    std::vector<int> SceneIndices(TerrainSceneKind kind) const;

    // The catalogue of this launch, set by start-up once it has loaded cleanly.
    static TerrainCatalogue& Current();
};

// Either the catalogue or one line saying which file, entry and problem.
struct TerrainCatalogueLoad {
    std::optional<TerrainCatalogue> catalogue;
    std::string error;
};

// Every *.json file of the folder, in name order, makes up one catalogue.
TerrainCatalogueLoad LoadTerrainCatalogue(const std::filesystem::path& folder);
// One file's text; `source` names it in messages.
TerrainCatalogueLoad TerrainCatalogueFromText(std::string_view json, std::string_view source);
