/*
 * Builds the railway's scenery in code: meshes put together from boxes, panels and cylinders, then
 * hung on models together with their colliders. A builder asks SharedMesh for its mesh under a key
 * that spells out what the shape varies by, adds extra meshes, colliders and a length where the
 * piece has them, and calls FinishModel last. Heights count from y = 0, the rail tops, and z runs
 * from -length/2 to length/2 with the runner on the -z side. Side pieces are written once, and a
 * sign of +1 or -1 mirrors their x.
 */
#include "game/content/models/TrackPieces.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace model {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kLanes[] = {-kLaneWidth, 0.0f, kLaneWidth};
// Sleepers start half a spacing in from the end, so the rhythm carries over the joint between two
// pieces when the length is a multiple of this: 40 gives 32 sleepers, from z = -19.375 to 19.375.
constexpr float kSleeperSpacing = 1.25f;
// Top of the grass beside the bed. Fence posts and lamp poles start at this height, so moving it
// moves their feet too.
constexpr float kVergeTop = -0.3f;
constexpr Color kSleeper{0.62f, 0.56f, 0.50f, 1};
constexpr Color kLaneBallast{0.47f, 0.43f, 0.40f, 1};
constexpr Color kLampWhite{1.00f, 0.95f, 0.78f, 1};
constexpr Color kStone{0.72f, 0.66f, 0.58f, 1};
constexpr Color kGirder{0.72f, 0.20f, 0.18f, 1};
constexpr Color kWater{0.18f, 0.52f, 0.70f, 1};
const Vector3 kUp(0.0f, 1.0f, 0.0f);
const Vector3 kTowardsRunner(0.0f, 0.0f, -1.0f);

// The key has to hold everything a mesh's lambda captures, or two different shapes would ask for
// the same name. A left platform of 40 gives "Platform/40.000000/-1". Pieces without a side keep
// the default and end in "/1"; those without a length pass 0.
std::string Keyed(const char* what, float length, Side side = Side::Right) {
    return std::string(what) + "/" + std::to_string(length) + "/" + std::to_string(static_cast<int>(side));
}

// Sleepers show only their top and the face towards the runner: the track always comes at
// the camera, so their far faces are never seen.
void AddRails(MeshBuilder& b, float length) {
    for (float lane : kLanes) {
        // The ballast fills y = -0.32 to -0.20, so the rails, 0.2 high and centred on -0.1, stand
        // on it and end exactly at 0.
        b.Box(Vector3(lane, -0.26f, 0.0f), Vector3(4.0f, 0.12f, length), kLaneBallast);
        for (float z = -length * 0.5f + kSleeperSpacing * 0.5f; z < length * 0.5f; z += kSleeperSpacing) {
            Panel(b, Vector3(lane, -0.12f, z), kUp, Vector2(3.3f, 0.5f), kSleeper);
            // Half a sleeper's depth (0.25) in front of its centre. The face runs from -0.26 up to
            // -0.12, where it meets the top panel, and its lower edge is sunk in the ballast so no
            // gap shows.
            Panel(b, Vector3(lane, -0.19f, z - 0.25f), kTowardsRunner, Vector2(3.3f, 0.14f), kSleeper);
        }
        for (float side : {-1.0f, 1.0f})
            b.Box(Vector3(lane + side * kRailGauge * 0.5f, -0.1f, 0.0f), Vector3(0.22f, 0.2f, length), palette::kSteel);
    }
}

// Centring the box half its depth down puts its top at y = 0 whatever the depth, so depth only
// sets how far the ground reaches below the feet.
void AddGroundCollider(WorldModel& model, float halfWidth, float depth, float length) {
    AddCollider(model, {"ColliderGround", ColliderKind::Ground, Vector3(0.0f, -depth * 0.5f, 0.0f),
                        Vector3(2.0f * halfWidth, depth, length)});
}

// Leaves the model open on purpose: the caller still adds its colliders, further meshes and
// length, and then has to call FinishModel itself.
WorldModel SingleMeshModel(const std::string& name, engine::MeshPtr mesh, engine::GameObject* parent) {
    WorldModel model = BeginModel(name, parent);
    AddMesh(model, "Body", std::move(mesh));
    return model;
}

// The slab reaches from -1.0 to 1.2, and x from 8.4 to 13.6 on the right, just outside the gravel
// bed's edge at 8.
engine::MeshPtr PlatformMesh(Side side, float length) {
    return SharedMesh(Keyed("Platform", length, side), [=] {
        const float s = SideSign(side), top = 1.2f;
        MeshBuilder b;
        b.Box(Vector3(s * 11.0f, (top - 1.0f) * 0.5f, 0.0f), Vector3(5.2f, top + 1.0f, length), palette::kConcrete);
        b.Box(Vector3(s * 8.65f, top + 0.05f, 0.0f), Vector3(0.5f, 0.1f, length), palette::kWhite);
        // Lifted 0.005 off the slab, because two surfaces at the same height would flicker against
        // each other.
        Panel(b, Vector3(s * 9.2f, top + 0.005f, 0.0f), kUp, Vector2(0.25f, length), palette::kYellow);
        b.Box(Vector3(s * 11.6f, 5.85f, 0.0f), Vector3(4.4f, 0.3f, length - 1.0f), palette::kTeal, 0.08f);
        // A post every 8 units, the first 4 in from the end, each with a bench 2.5 further along.
        // A length of 40 gives posts at -16, -8, 0, 8 and 16. Each post fills the gap between the
        // slab at 1.2 and the canopy's underside at 5.7.
        for (float z = -length * 0.5f + 4.0f; z < length * 0.5f; z += 8.0f) {
            b.Box(Vector3(s * 12.6f, (top + 5.7f) * 0.5f, z), Vector3(0.3f, 5.7f - top, 0.3f), palette::kDarkGrey);
            b.Box(Vector3(s * 12.4f, top + 0.45f, z + 2.5f), Vector3(0.6f, 0.1f, 1.8f), palette::kBrown);
            b.Box(Vector3(s * 12.4f, top + 0.2f, z + 2.5f), Vector3(0.4f, 0.4f, 1.4f), palette::kDarkGrey);
        }
        // Hanging signs, half as many as the posts: at 40 they fall on z = -12 and 4, since the
        // next one, 20, is no longer below the end. The white bar sits 0.01 nearer the runner than
        // the navy board so that it draws in front, and the rod overlaps the board's top by 0.05.
        for (float z = -length * 0.5f + 8.0f; z < length * 0.5f; z += 16.0f) {
            Panel(b, Vector3(s * 10.8f, 4.9f, z), kTowardsRunner, Vector2(2.4f, 0.7f), palette::kNavy);
            Panel(b, Vector3(s * 10.8f, 4.9f, z - 0.01f), kTowardsRunner, Vector2(1.8f, 0.2f), palette::kWhite);
            b.Box(Vector3(s * 10.8f, 5.45f, z + 0.05f), Vector3(0.06f, 0.5f, 0.06f), palette::kDarkGrey);
        }
        return b.Build("Platform");
    });
}

engine::MeshPtr FenceMesh(Side side, float length) {
    return SharedMesh(Keyed("Fence", length, side), [=] {
        const float x = SideSign(side) * kFenceX, height = 2.2f;
        MeshBuilder b;
        // Half a gap at either end keeps the 2.5 pitch across joined pieces as long as the length
        // is a multiple of 2.5.
        for (float z = -length * 0.5f + 1.25f; z < length * 0.5f; z += 2.5f)
            b.Box(Vector3(x, (kVergeTop + height) * 0.5f, z), Vector3(0.16f, height - kVergeTop, 0.16f), palette::kDarkGrey);
        for (float y : {0.3f, height - 0.1f}) b.Box(Vector3(x, y, 0.0f), Vector3(0.08f, 0.1f, length), palette::kSteel);
        // One panel facing the track, a hair inside the line of posts. Its normal has to flip with
        // the side, or the left fence would face the city.
        Panel(b, Vector3(x - SideSign(side) * 0.01f, 1.2f, 0.0f), Vector3(-SideSign(side), 0.0f, 0.0f),
              Vector2(length, 1.8f), Color{0.38f, 0.52f, 0.44f, 1});
        return b.Build("Fence");
    });
}

// The pole and arm of a lamp post leaning over the track towards -x on the right side.
constexpr float kLampArm = 1.6f;
// Shared by the post and the bulb, which are separate meshes and meet only because both work from
// these constants.
constexpr float kLampHeight = 7.4f;

engine::MeshPtr LampPostMesh(Side side) {
    return SharedMesh(Keyed("LampPost", 0.0f, side), [=] {
        const float s = SideSign(side), x = s * kTrackSideX;
        MeshBuilder b;
        b.Box(Vector3(x, 0.1f, 0.0f), Vector3(0.5f, 0.8f, 0.5f), palette::kDarkGrey);
        b.Cylinder(Vector3(x, (kVergeTop + kLampHeight) * 0.5f, 0.0f), 0.14f, kLampHeight - kVergeTop, palette::kGrey, 6);
        b.Box(Vector3(x - s * kLampArm * 0.5f, kLampHeight, 0.0f), Vector3(kLampArm, 0.12f, 0.12f), palette::kGrey);
        // The lamp head at the end of the arm, over x = 7.0 on the right side (8.6 - 1.6).
        b.Box(Vector3(x - s * kLampArm, kLampHeight - 0.1f, 0.0f), Vector3(0.9f, 0.25f, 0.45f), palette::kDarkGrey);
        return b.Build("LampPost");
    });
}

// Kept apart from the post so that it can draw with a glow material of its own. Its top, at 7.18,
// is tucked just inside the head, whose underside is at 7.175.
engine::MeshPtr LampBulbMesh(Side side) {
    return SharedMesh(Keyed("LampBulb", 0.0f, side), [=] {
        const float x = SideSign(side) * (kTrackSideX - kLampArm);
        return MeshBuilder().Box(Vector3(x, kLampHeight - 0.27f, 0.0f), Vector3(0.7f, 0.1f, 0.32f), kLampWhite).Build("LampBulb");
    });
}

// ---- Traffic lights ----

struct LampLook {
    const char* object;
    const char* material;
    Color color;
    float y;
};
// The order has to match TrafficLamp, since TrafficLightPost and ShowTrafficLamp use the same
// index for the look, the renderer and the lit material.
const LampLook kLampLooks[] = {
    {"LampRed", "TrafficRed", Color{1.00f, 0.18f, 0.14f, 1}, 5.6f},
    {"LampYellow", "TrafficYellow", Color{1.00f, 0.78f, 0.12f, 1}, 4.9f},
    {"LampGreen", "TrafficGreen", Color{0.20f, 0.95f, 0.35f, 1}, 4.2f},
};
// The housing is 0.5 deep, so its front is at z = -0.25; the lenses are centred 0.01 ahead of it
// and stick out.
constexpr float kSignalFace = -0.26f;

engine::MeshPtr SignalMesh(Side side) {
    return SharedMesh(Keyed("Signal", 0.0f, side), [=] {
        const float x = SideSign(side) * kTrackSideX;
        MeshBuilder b;
        b.Box(Vector3(x, 0.0f, 0.0f), Vector3(0.5f, 0.6f, 0.5f), palette::kDarkGrey);
        // From -0.3 to 3.9, which sinks the top 0.2 into the housing that starts at 3.7.
        b.Cylinder(Vector3(x, 1.8f, 0.0f), 0.12f, 4.2f, palette::kGrey, 6);
        b.Box(Vector3(x, 4.9f, 0.0f), Vector3(0.8f, 2.4f, 0.5f), palette::kInk, 0.08f);
        // A visor over each lens: 0.3 above its centre clears the lens radius of 0.26, and the
        // plate juts out towards the runner to z = -0.64.
        for (const LampLook& look : kLampLooks)
            b.Box(Vector3(x, look.y + 0.3f, kSignalFace - 0.18f), Vector3(0.66f, 0.06f, 0.4f), palette::kInk);
        return b.Build("Signal");
    });
}

engine::MeshPtr SignalLampMesh(Side side, const LampLook& look) {
    return SharedMesh(Keyed(look.object, 0.0f, side), [=] {
        MeshBuilder b;
        // Cylinders stand along y, so a quarter turn about x lays the disc flat against the
        // housing, facing along z. Push and Pop have to stay paired around it.
        b.Push(Vector3(SideSign(side) * kTrackSideX, look.y, kSignalFace), Vector3(90.0f, 0.0f, 0.0f));
        b.Cylinder(Vector3(0.0f), 0.26f, 0.06f, look.color, 10);
        b.Pop();
        return b.Build(look.object);
    });
}

// ---- Bridges ----

constexpr float kDeckHalfSpan = 20.0f;
constexpr float kDeckThickness = 1.6f;
constexpr float kDeckWidth = 9.0f;
constexpr float kAbutmentX = 12.0f;
// One unit taller than the deck's underside is high. With the centre at half the height minus 1,
// the abutments run from y = -1 to 15 and meet the deck. The collider in Overpass repeats that
// sum, so change both together.
const Vector3 kAbutmentSize{4.0f, kOverpassDeckBottom + 1.0f, 10.0f};

// `at` lies on top of the deck, not on the asphalt: the body starts 0.1 higher, which is the
// thickness of the road layer laid there.
void AddCar(MeshBuilder& b, const Vector3& at, const Color& color) {
    b.Box(at + Vector3(0.0f, 0.6f, 0.0f), Vector3(4.0f, 1.0f, 1.9f), color, 0.15f);
    b.Box(at + Vector3(-0.2f, 1.4f, 0.0f), Vector3(2.2f, 0.7f, 1.7f), Color{0.30f, 0.42f, 0.58f, 1}, 0.1f);
}

engine::MeshPtr OverpassMesh() {
    return SharedMesh("Overpass", [] {
        const float deckMid = kOverpassDeckBottom + kDeckThickness * 0.5f;
        const float road = kOverpassDeckBottom + kDeckThickness;
        MeshBuilder b;
        b.Box(Vector3(0.0f, deckMid, 0.0f), Vector3(2.0f * kDeckHalfSpan, kDeckThickness, kDeckWidth), palette::kConcrete);
        Panel(b, Vector3(0.0f, deckMid, -kDeckWidth * 0.5f - 0.01f), kTowardsRunner,
              Vector2(2.0f * kDeckHalfSpan, 0.5f), palette::kTeal);
        b.Box(Vector3(0.0f, road + 0.05f, 0.0f), Vector3(2.0f * kDeckHalfSpan, 0.1f, kDeckWidth - 1.6f), palette::kDarkGrey);
        // Centre dashes, 2 long with gaps of 2, ten across the span. They sit at road + 0.11, just
        // clear of the asphalt's top at road + 0.1.
        for (float x = -kDeckHalfSpan + 2.0f; x < kDeckHalfSpan; x += 4.0f)
            Panel(b, Vector3(x, road + 0.11f, 0.0f), kUp, Vector2(2.0f, 0.2f), palette::kWhite);
        for (float z : {-1.0f, 1.0f})
            b.Box(Vector3(0.0f, road + 0.5f, z * (kDeckWidth * 0.5f - 0.3f)), Vector3(2.0f * kDeckHalfSpan, 1.0f, 0.3f),
                  palette::kConcrete);
        for (float s : {-1.0f, 1.0f})
            b.Box(Vector3(s * kAbutmentX, kAbutmentSize.y * 0.5f - 1.0f, 0.0f), kAbutmentSize, kStone);
        AddCar(b, Vector3(-6.0f, road, -1.8f), palette::kYellow);
        AddCar(b, Vector3(9.0f, road, 1.8f), palette::kBlue);
        return b.Build("Overpass");
    });
}

constexpr float kGirderX = 9.0f;
constexpr float kGirderBottom = -1.2f;
constexpr float kGirderTop = 4.45f;
constexpr float kBayLength = 5.0f;

void AddGirder(MeshBuilder& b, float x, float length) {
    b.Box(Vector3(x, kGirderBottom + 0.3f, 0.0f), Vector3(0.5f, 0.6f, length), kGirder);
    b.Box(Vector3(x, kGirderTop - 0.25f, 0.0f), Vector3(0.5f, 0.5f, length), kGirder);
    // The open height between the two chords, -0.6 to 3.95, gives a rise of 4.55. Over a bay of 5
    // the brace is then about 6.76 long and tilted about 42.3 degrees.
    const float low = kGirderBottom + 0.6f, high = kGirderTop - 0.5f;
    const float rise = high - low, brace = std::hypot(rise, kBayLength);
    const float tilt = -glm::degrees(std::atan2(rise, kBayLength));
    // Only whole bays are built, and they are centred: 40 gives 8 bays from z = -20, while 43 also
    // gives 8 and leaves 1.5 bare at each end. Below 5 there is a single post in the middle and no
    // brace.
    const int bays = static_cast<int>(length / kBayLength);
    const float first = -kBayLength * static_cast<float>(bays) * 0.5f;
    for (int i = 0; i <= bays; ++i) {
        const float z = first + kBayLength * static_cast<float>(i);
        b.Box(Vector3(x, (low + high) * 0.5f, z), Vector3(0.35f, rise, 0.35f), kGirder);
        // There is one more post than there are bays, so the last post gets no brace after it.
        if (i == bays) break;
        b.Push(Vector3(x, (low + high) * 0.5f, z + kBayLength * 0.5f), Vector3(tilt, 0.0f, 0.0f));
        b.Box(Vector3(0.0f), Vector3(0.3f, 0.3f, brace), kGirder);
        b.Pop();
    }
}

engine::MeshPtr TrackBridgeMesh(float length) {
    return SharedMesh(Keyed("TrackBridge", length), [length] {
        MeshBuilder b;
        b.Box(Vector3(0.0f, -0.75f, 0.0f), Vector3(17.0f, 0.9f, length), Color{0.36f, 0.38f, 0.42f, 1});
        AddRails(b, length);
        for (float s : {-1.0f, 1.0f}) {
            AddGirder(b, s * kGirderX, length);
            // The piers rise from -14.0, half a unit under the water, to the deck's underside at
            // -1.2.
            b.Box(Vector3(s * 6.0f, -7.6f, 0.0f), Vector3(2.5f, 12.8f, 3.0f), palette::kConcrete);
        }
        Panel(b, Vector3(0.0f, -13.5f, 0.0f), kUp, Vector2(120.0f, length), kWater);
        return b.Build("TrackBridge");
    });
}

}  // namespace

WorldModel StraightTrack(float length, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("StraightTrack", SharedMesh(Keyed("Track", length), [length] {
                                           MeshBuilder b;
                                           b.Box(Vector3(0.0f, -0.62f, 0.0f), Vector3(2.0f * kBedHalfWidth, 0.76f, length),
                                                 palette::kGravel, 0.25f);
                                           for (float s : {-1.0f, 1.0f})
                                               b.Box(Vector3(s * (kBedHalfWidth + kCityNearX) * 0.5f, (kVergeTop - 1.0f) * 0.5f, 0.0f),
                                                     Vector3(kCityNearX - kBedHalfWidth, kVergeTop + 1.0f, length), palette::kGrass);
                                           AddRails(b, length);
                                           return b.Build("StraightTrack");
                                       }),
                                       parent);
    // The runner stands on the collider's flat top at rail height, above the gravel that is drawn.
    AddGroundCollider(model, kBedHalfWidth, 1.0f, length);
    model.length = length;
    return FinishModel(model);
}

WorldModel GoldenRoad(float length, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("GoldenRoad", SharedMesh(Keyed("GoldenRoad", length), [length] {
                                           // Warmer and darker than the coins, so they stand out on it.
                                           const Color deck{0.90f, 0.48f, 0.12f, 1};
                                           const Color deep{0.62f, 0.30f, 0.08f, 1};
                                           const Color light{1.00f, 0.93f, 0.62f, 1};
                                           MeshBuilder b;
                                           b.Box(Vector3(0.0f, -0.35f, 0.0f), Vector3(2.0f * kBedHalfWidth, 0.7f, length),
                                                 deck, 0.15f);
                                           // The darker underside is half a unit narrower on each
                                           // side, so the deck overhangs it.
                                           b.Box(Vector3(0.0f, -1.2f, 0.0f), Vector3(2.0f * kBedHalfWidth - 1.0f, 1.0f, length),
                                                 deep, 0.2f);
                                           // Lane lines in dashes, so the speed reads.
                                           for (float x : {-0.5f * kLaneWidth, 0.5f * kLaneWidth})
                                               for (float z = -0.5f * length + 2.0f; z < 0.5f * length; z += 5.0f)
                                                   b.Box(Vector3(x, 0.01f, z), Vector3(0.35f, 0.02f, 2.5f), light);
                                           for (float s : {-1.0f, 1.0f})
                                               b.Box(Vector3(s * (kBedHalfWidth - 0.3f), 0.25f, 0.0f), Vector3(0.6f, 0.5f, length),
                                                     light, 0.1f);
                                           return b.Build("GoldenRoad");
                                       }),
                                       parent);
    // Ground is the only collider added here; the kerbs at the edges are just part of the mesh.
    AddGroundCollider(model, kBedHalfWidth, 1.0f, length);
    model.length = length;
    return FinishModel(model);
}

WorldModel Platform(Side side, float length, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("Platform", PlatformMesh(side, length), parent);
    model.length = length;
    return FinishModel(model);
}

WorldModel Fence(Side side, float length, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("Fence", FenceMesh(side, length), parent);
    model.length = length;
    return FinishModel(model);
}

WorldModel LampPost(Side side, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("LampPost", LampPostMesh(side), parent);
    AddMesh(model, "Bulb", LampBulbMesh(side), GlowMaterial("StreetLamp", Color{1.0f, 0.90f, 0.62f, 1}));
    return FinishModel(model);
}

TrafficLight TrafficLightPost(Side side, engine::GameObject* parent) {
    TrafficLight light;
    light.model = SingleMeshModel("TrafficLight", SignalMesh(side), parent);
    // The glow is black and the grey goes into the material's own colour, so an unlit lens still
    // shows. Each new post writes the same grey, which changes nothing if the material is already
    // in use.
    light.off = GlowMaterial("TrafficOff", Color{0, 0, 0, 1});
    light.off->color = Color{0.30f, 0.30f, 0.30f, 1};
    for (std::size_t i = 0; i < light.lamps.size(); ++i) {
        const LampLook& look = kLampLooks[i];
        light.lit[i] = GlowMaterial(look.material, look.color);
        // Every lamp starts dark and its renderer is kept as a plain pointer, so a TrafficLight is
        // usable only while the model's objects live.
        light.lamps[i] =
            AddMesh(light.model, look.object, SignalLampMesh(side, look), light.off)->GetComponent<engine::MeshRenderer>();
    }
    ShowTrafficLamp(light, TrafficLamp::Red);
    FinishModel(light.model);
    return light;
}

// Swaps which material each renderer points to and leaves the materials themselves alone, so other
// signals drawing with them don't change. Yellow is 1: lamps[1] gets lit[1], while 0 and 2 get
// `off`. Calling it again with the same lamp has no further effect.
void ShowTrafficLamp(const TrafficLight& light, TrafficLamp lamp) {
    for (std::size_t i = 0; i < light.lamps.size(); ++i)
        light.lamps[i]->material = i == static_cast<std::size_t>(lamp) ? light.lit[i] : light.off;
}

WorldModel Overpass(engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("Overpass", OverpassMesh(), parent);
    // The same box as the deck that is drawn, from y = 15 to 16.6.
    AddCollider(model, {"ColliderDeck", ColliderKind::Ceiling,
                        Vector3(0.0f, kOverpassDeckBottom + kDeckThickness * 0.5f, 0.0f),
                        Vector3(2.0f * kDeckHalfSpan, kDeckThickness, kDeckWidth)});
    for (float s : {-1.0f, 1.0f})
        AddCollider(model, {s < 0.0f ? "ColliderAbutmentLeft" : "ColliderAbutmentRight", ColliderKind::Wall,
                            Vector3(s * kAbutmentX, kAbutmentSize.y * 0.5f - 1.0f, 0.0f), kAbutmentSize});
    return FinishModel(model);
}

WorldModel TrackBridge(float length, engine::GameObject* parent) {
    WorldModel model = SingleMeshModel("TrackBridge", TrackBridgeMesh(length), parent);
    // A depth of 1.2 takes the ground down to the underside of the steel deck.
    AddGroundCollider(model, kBedHalfWidth, 1.2f, length);
    for (float s : {-1.0f, 1.0f})
        AddCollider(model, {s < 0.0f ? "ColliderGirderLeft" : "ColliderGirderRight", ColliderKind::Wall,
                            Vector3(s * kGirderX, (kGirderBottom + kGirderTop) * 0.5f, 0.0f),
                            Vector3(0.5f, kGirderTop - kGirderBottom, length)});
    model.length = length;
    return FinishModel(model);
}

}  // namespace model
