#pragma once
// Obstacle models (trains, ramps, barriers, buffer stops, tunnels) and the record every world
// model builder returns: the scene objects that draw it plus its collider boxes as data.
//
// Collider scheme: each collider is an empty child of the model's root named "Collider…"
// whose local position is the box centre, local rotation the box turn and local scale the
// box size, so a unit box collider added to the anchor fits exactly (and the contact rules,
// which read an obstacle's top as y + scale.y / 2, see the right height). The same boxes are
// listed in WorldModel::colliders with their kind; how a kind reads for the runner:
//   Body     solid sides and fronts: brushed from the side a stumble, head-on a crash
//   Roof     a top to land and run on (never a head-on hit)
//   Ramp     a slope up to a roof, run on like a roof; the only kind that is tilted
//   Barrier  every hit is head-on: crossed only by jumping over or rolling under it
//   Ground   the track bed the runner stands on
//   Ceiling  overhead (tunnel roofs, bridge decks): what the upward probe finds
//   Wall     side walls outside the lanes
// Models are centred on their root along z (the reference point of an obstacle is its
// centre), stand on y = 0 and face the runner, that is -z.
#include "game/content/models/ModelKit.h"
#include "game/track/ObstacleSizes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace model {

enum class ColliderKind : std::uint8_t { Body, Roof, Ramp, Barrier, Ground, Ceiling, Wall };

struct ColliderBox {
    std::string name;  // of the anchor, "Collider…"
    ColliderKind kind = ColliderKind::Body;
    engine::Vector3 center{0.0f};  // in the root's space
    engine::Vector3 size{1.0f};
    engine::Vector3 euler{0.0f};  // degrees, as the anchor's local rotation
    engine::GameObject* anchor = nullptr;
};

struct WorldModel {
    engine::GameObject* root = nullptr;
    std::vector<ColliderBox> colliders;
    engine::Bounds bounds;  // of every mesh under the root, active or not, in the root's space
    float length = 0.0f;    // along z: what an obstacle's controller takes as its length

    const ColliderBox* Find(std::string_view name) const;
};

// ---- Assembly shared by the world model builders ----

// A fresh model: an empty root named `name` under `parent` (a root object when null).
WorldModel BeginModel(const std::string& name, engine::GameObject* parent);
// A drawing child at the root's origin; returns its object.
engine::GameObject* AddMesh(WorldModel& model, const std::string& name, engine::MeshPtr mesh,
                            engine::MaterialPtr material = nullptr, engine::GameObject* under = nullptr);
// Records the box and creates its anchor under the root.
void AddCollider(WorldModel& model, ColliderBox box);
// Measures the bounds and the length (the bounds' z extent unless already set).
WorldModel& FinishModel(WorldModel& model);

// A mesh built once per key and shared by every copy: pooled segments repeat the same models.
engine::MeshPtr SharedMesh(const std::string& key, const std::function<engine::MeshPtr()>& build);

// A flat rectangle facing along an axis-aligned `normal` (vertical faces keep y up, level ones
// keep x along `size.x`): window panes, signs, silhouettes. Two triangles.
void Panel(engine::MeshBuilder& builder, const engine::Vector3& center, const engine::Vector3& normal,
           const engine::Vector2& size, const engine::Color& color);
// Rewrites every vertex colour from its vertex: gradients that flat primitives cannot carry.
void ShadeVertices(engine::Mesh& mesh, const std::function<engine::Color(const engine::Vertex&)>& shade);

// ---- Trains ----

// A locomotive (nose towards -z) coupled to one carriage (kTrainLength), flat roof at kTrainHeight.
constexpr float kTrainRoofThickness = 0.3f;

struct TrainStyle {
    std::string name;
    engine::Color body, stripe, trim;
};
// The colour variants, in a fixed order (designers pick by index).
const std::vector<TrainStyle>& TrainStyles();

// A parked train: dark headlights.
WorldModel StandingTrain(const TrainStyle& style, engine::GameObject* parent = nullptr);
// A train driving at the runner: glowing headlamps, and a child "Lights" (the beams) that the
// obstacle's controller switches with the horn. Built switched off.
WorldModel MovingTrain(const TrainStyle& style, engine::GameObject* parent = nullptr);

// ---- Ramps, barriers, rail ends ----

// A steel slope from the ground at its -z end to a train roof at its +z end; placed with its
// +z end against a train's -z end; kRampLength long.
WorldModel TrainRamp(engine::GameObject* parent = nullptr);

// A striped board to roll under, framed by posts and a crossbar too high to jump: a rolling
// runner passes below the board, a standing or jumping one does not.
constexpr float kHighBarrierClearance = 2.4f;
WorldModel HighBarrier(engine::GameObject* parent = nullptr);
// A low striped board on legs to jump over, kLowBarrierHeight high.
WorldModel LowBarrier(engine::GameObject* parent = nullptr);
// A tall warning sign filling the lane from the ground up: neither jumped nor rolled, only
// dodged.
constexpr float kSignBarrierHeight = 6.2f;
WorldModel SignBarrier(engine::GameObject* parent = nullptr);
// The stop at the end of a lane's rails, low enough to jump.
WorldModel BufferStop(engine::GameObject* parent = nullptr);

// A concrete wall along one lane, `length` long: passed only in another lane. Its sides are
// Wall colliders, its front a Body the runner crashes into.
constexpr float kLaneWallHeight = 5.0f;
constexpr float kLaneWallWidth = 3.6f;
WorldModel LaneWall(float length, engine::GameObject* parent = nullptr);

// ---- Tunnels ----

// The clear opening shared by portal and tube, spanning all three lanes.
constexpr float kTunnelHalfWidth = 8.5f;
constexpr float kTunnelHeight = 11.0f;
// The portal facade (2 deep) around the opening.
WorldModel TunnelEntrance(engine::GameObject* parent = nullptr);
// A stretch of tube with lamps along its walls; the lamps draw with the "TunnelLamp" glow.
WorldModel TunnelSection(float length, engine::GameObject* parent = nullptr);

}  // namespace model
