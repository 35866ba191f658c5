#pragma once
// What lies on the track to be picked up. Floating pick-ups (coin, key, item boxes, mystery
// box, bonus box, mission items) are centred on their origin and spin about their vertical
// axis; the things the runner steps onto (trampoline, balloon, bonus road entry) stand on the
// ground at their origin.
#include "game/content/models/Letters.h"

#include <string>
#include <vector>

namespace model {

enum class Pickup {
    Coin,
    Key,
    Sneakers,
    Magnet,
    Jetpack,
    Multiplier,  // x2
    Hoverboard,  // +1 board in stock
    ScoreBooster,
    HeadStart,
    Hoverbike,  // the flight at once
    MysteryBox,
    BonusBox,  // the reward chest at the end of the bonus road
    Balloon,   // hot-air balloon the runner rides: its basket floor is the origin
    Trampoline,
    BonusRoad,  // the arch that starts the bonus road
};

struct PickupInfo {
    Pickup kind;
    std::string name;  // object name of the built model
    bool grounded;     // stands on the track instead of floating
    float size;        // largest extent, in units, for layout
};
const std::vector<PickupInfo>& PickupCatalogue();
const PickupInfo& FindPickup(Pickup kind);

constexpr float kCoinDiameter = 1.0f;
constexpr float kItemBoxSize = 1.5f;

// The meshes of a kind, built once and shared by every copy of it (SharedLook).
PropMeshes PickupMeshes(Pickup kind);
// The model `name` under `parent`, its parts on a first child "Show" (what spins, and what the
// track reveals by activating it). Airborne copies of the floating ones add a glowing "Halo"
// ring beneath them so they read against the sky during flights.
engine::GameObject* BuildPickup(Pickup kind, engine::GameObject* parent, bool airborne = false);

// Mission items: the kinds a mission can ask for, in the order of the mission list.
enum class MissionItem { Crown, Trophy, Gem, Star, Heart, SprayCan, Donut, Bolt };
struct MissionItemInfo {
    MissionItem kind;
    std::string name;
};
const std::vector<MissionItemInfo>& MissionItemCatalogue();
constexpr float kMissionItemSize = 1.4f;
PropMeshes MissionItemMeshes(MissionItem kind);  // shared, as PickupMeshes
engine::GameObject* BuildMissionItem(MissionItem kind, engine::GameObject* parent);
// One inactive template per mission item kind under `parent`, in catalogue order.
std::vector<engine::GameObject*> BuildMissionItemTemplates(engine::GameObject* parent);

}  // namespace model
