#pragma once
// The railway itself and what stands beside it: the three-lane bed, platforms, fences, lamps,
// traffic lights and bridges. Pieces are centred on their root along z like the segments
// that carry them; side pieces take the side of the track they stand on.
#include "engine/render/MeshRenderer.h"
#include "game/content/models/Obstacles.h"

#include <array>

namespace model {

// A segment's default length: four of them reach past the fog.
constexpr float kSegmentLength = 40.0f;

// Across the track (|x|): the gravel bed, the strip for posts and signals, the fences and
// where the city begins.
constexpr float kBedHalfWidth = 8.0f;
constexpr float kTrackSideX = 8.6f;
constexpr float kFenceX = 9.6f;
constexpr float kCityNearX = 14.0f;
constexpr float kOverpassDeckBottom = 15.0f;  // above a jump from a train roof

enum class Side { Left = -1, Right = 1 };
inline float SideSign(Side side) { return static_cast<float>(side); }

// Gravel bed with sleepers and a pair of rails under each lane; rail tops at y = 0, where the
// runner's feet are. One mesh; collider "ColliderGround".
WorldModel StraightTrack(float length = kSegmentLength, engine::GameObject* parent = nullptr);
// The bonus road: a golden deck high above the city, three lanes marked on it, glowing kerbs;
// its top at y = 0 like the rails. Collider "ColliderGround".
WorldModel GoldenRoad(float length = kSegmentLength, engine::GameObject* parent = nullptr);
// A raised station platform with a canopy, outside the outer lane.
WorldModel Platform(Side side, float length = kSegmentLength, engine::GameObject* parent = nullptr);
// Posts and rails along the edge of the railway land.
WorldModel Fence(Side side, float length = kSegmentLength, engine::GameObject* parent = nullptr);
// A street lamp leaning over the track; its bulb draws with the "StreetLamp" glow.
WorldModel LampPost(Side side, engine::GameObject* parent = nullptr);

// A signal post with red, yellow and green lamps, top to bottom, facing the runner. Each lamp
// is its own object ("LampRed", "LampYellow", "LampGreen"); a lamp lights when its renderer
// draws with its lit material (shared by all signals) and is dark with `off`. Built red.
enum class TrafficLamp { Red, Yellow, Green };
struct TrafficLight {
    WorldModel model;
    std::array<engine::MeshRenderer*, 3> lamps{};  // by TrafficLamp
    std::array<engine::MaterialPtr, 3> lit;        // "Glow/TrafficRed", "…Yellow", "…Green"
    engine::MaterialPtr off;                       // "Glow/TrafficOff"
};
TrafficLight TrafficLightPost(Side side, engine::GameObject* parent = nullptr);
// Lights `lamp` and darkens the other two.
void ShowTrafficLamp(const TrafficLight& light, TrafficLamp lamp);

// A road bridge across the whole railway; colliders "ColliderDeck" (a ceiling) and the two
// abutments.
WorldModel Overpass(engine::GameObject* parent = nullptr);
// The track carried over a canal on a girder bridge: the same rails on a steel deck.
WorldModel TrackBridge(float length = kSegmentLength, engine::GameObject* parent = nullptr);

}  // namespace model
