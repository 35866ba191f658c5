/*
 * Builds the things a runner meets on the track (trains, a ramp, barriers, a buffer stop, lane
 * walls and tunnel pieces) as scene objects with collider boxes. Each builder calls BeginModel,
 * then AddMesh and AddCollider, and FinishModel last, because that step measures the meshes
 * already hanging under the root. The geometry is drawn into a MeshBuilder inside a SharedMesh
 * callback, so it runs once per key and later copies reuse the mesh. Colliders are worked out
 * apart from the mesh, once per copy and largely from the same constants, so a change of shape has
 * to be carried into both. Models stand on y = 0 with the end that meets the runner at -z.
 */
#include "game/content/models/Obstacles.h"

#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace model {

using engine::Color;
using engine::MeshBuilder;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr Color kGlass{0.20f, 0.30f, 0.44f, 1};
// The lenses of a standing train, baked into its body mesh; a moving train draws kLampWhite lenses
// as a glowing mesh in their place.
constexpr Color kDarkLens{0.42f, 0.42f, 0.36f, 1};
constexpr Color kLampWhite{1.00f, 0.95f, 0.78f, 1};
constexpr Color kDimConcrete{0.44f, 0.44f, 0.47f, 1};
constexpr Color kStone{0.72f, 0.66f, 0.58f, 1};

// Moves all eight corners rather than just min and max, since a rotation can turn any corner into
// the extreme one. The result is the axis-aligned box around the turned box, so it may be larger
// than the geometry inside.
engine::Bounds Transformed(const engine::Bounds& local, const glm::mat4& toRoot) {
    // Starts inside out, so the first corner replaces both limits.
    engine::Bounds out{Vector3(1e30f), Vector3(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter pick max or min per axis: corner 5 (binary 101) is max
        // x, min y, max z.
        const Vector3 p((corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y,
                        (corner & 4) ? local.max.z : local.min.z);
        const Vector3 q(toRoot * glm::vec4(p, 1.0f));
        out.min = glm::min(out.min, q);
        out.max = glm::max(out.max, q);
    }
    return out;
}

// Alternating colour blocks across a board, as on barrier planks.
void StripedBoard(MeshBuilder& b, const Vector3& center, const Vector3& size, int stripes, const Color& a,
                  const Color& c) {
    // Stripes share the width evenly, so `stripes` must be at least 1. A 3.4 wide board in 5
    // stripes has blocks 0.68 wide, the first centred 1.36 left of the middle. An odd count starts
    // and ends with `a`.
    const float width = size.x / static_cast<float>(stripes);
    for (int i = 0; i < stripes; ++i) {
        const float x = center.x - size.x * 0.5f + width * (static_cast<float>(i) + 0.5f);
        b.Box(Vector3(x, center.y, center.z), Vector3(width, size.y, size.z), i % 2 == 0 ? a : c);
    }
}

// A disc facing -z at `center`: lenses, buffer plates.
void FrontDisc(MeshBuilder& b, const Vector3& center, float radius, float depth, const Color& color, int segments) {
    // A quarter turn about x lays the cylinder's axis along z, so `depth` runs towards the viewer
    // instead of upwards.
    b.Push(center, Vector3(90.0f, 0.0f, 0.0f));
    b.Cylinder(Vector3(0.0f), radius, depth, color, segments);
    b.Pop();
}

// ---- Trains ----

constexpr float kHalfCar = kCarLength * 0.5f;
constexpr float kBodyBottom = 1.0f;
// The body stops where the roof slab begins, so the two together end exactly at kTrainHeight.
constexpr float kBodyTop = kTrainHeight - kTrainRoofThickness;
// The cars sit either side of z = 0 with the gap centred on it: the locomotive's rear face is at
// -kCarGap / 2 and the carriage's front face at +kCarGap / 2.
constexpr float kLocoCenter = -(kCarLength + kCarGap) * 0.5f;
constexpr float kCarriageCenter = -kLocoCenter;
// Along each side of a car, from its centre: window panes and doors.
constexpr float kWindowOffsets[] = {-4.9f, -1.5f, 0.0f, 1.5f, 4.9f};
// Doors are 1.6 wide and windows 1.2, so a door covers 2.2 to 3.8 from the centre and the panes
// next to it end at 2.1 and begin at 4.3. Moving or widening either must keep those gaps.
constexpr float kDoorOffsets[] = {-3.0f, 3.0f};

// Underframe and running gear for one car centred at `zc`. The frame reaches y = 1.05, slightly
// into the body that starts at 1.0, so no slit shows between them.
void AddBogies(MeshBuilder& b, float zc) {
    b.Box(Vector3(0.0f, 0.8f, zc), Vector3(3.6f, 0.5f, kCarLength - 1.0f), palette::kDarkGrey);
    for (float end : {-1.0f, 1.0f}) {
        const float zb = zc + end * (kHalfCar - 2.4f);
        b.Box(Vector3(0.0f, 0.55f, zb), Vector3(3.0f, 0.5f, 2.8f), palette::kInk);
        for (float x : {-1.3f, 1.3f})
            for (float dz : {-0.85f, 0.85f}) {
                // The quarter turn about z lays the wheel's axis across the track. Centre height
                // equals the radius, 0.42, so the wheel just touches y = 0.
                b.Push(Vector3(x, 0.42f, zb + dz), Vector3(0.0f, 0.0f, 90.0f));
                b.Cylinder(Vector3(0.0f), 0.42f, 0.3f, palette::kSteel, 6);
                b.Pop();
            }
    }
}

void AddCarSides(MeshBuilder& b, float zc, const TrainStyle& style) {
    const float skin = kTrainWidth * 0.5f + 0.01f;
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 out(side, 0.0f, 0.0f);
        // Mirrors a point to either side of the car. `lift` always moves away from the body, so
        // the door's pane at 0.01 and its centre seam at 0.02 lie in front of the door leaf on
        // both sides.
        const auto at = [&](float lift, float y, float z) { return Vector3(side * (skin + lift), y, zc + z); };
        Panel(b, at(0.0f, 1.7f, 0.0f), out, Vector2(kCarLength - 0.4f, 0.55f), style.stripe);
        Panel(b, at(0.0f, 5.2f, 0.0f), out, Vector2(kCarLength - 0.4f, 0.18f), style.stripe);
        for (float z : kWindowOffsets) Panel(b, at(0.0f, 3.9f, z), out, Vector2(1.2f, 1.3f), kGlass);
        for (float z : kDoorOffsets) {
            Panel(b, at(0.0f, 2.9f, z), out, Vector2(1.6f, 3.6f), style.trim);
            Panel(b, at(0.01f, 3.9f, z), out, Vector2(1.1f, 1.2f), kGlass);
            Panel(b, at(0.02f, 2.9f, z), out, Vector2(0.06f, 3.5f), palette::kInk);
        }
    }
}

// Everything the two cars have in common; the cab front and the carriage ends are added
// afterwards, each to one car only.
void AddCarShell(MeshBuilder& b, float zc, const TrainStyle& style) {
    AddBogies(b, zc);
    b.Box(Vector3(0.0f, (kBodyBottom + kBodyTop) * 0.5f, zc), Vector3(kTrainWidth, kBodyTop - kBodyBottom, kCarLength),
          style.body, 0.12f);
    b.Box(Vector3(0.0f, kBodyTop + kTrainRoofThickness * 0.5f, zc),
          Vector3(kTrainWidth - 0.1f, kTrainRoofThickness, kCarLength - 0.1f), style.trim, 0.08f);
    AddCarSides(b, zc, style);
}

constexpr float kNose = kLocoCenter - kHalfCar;  // z of the locomotive's front face
// Shared by the lenses and the halos in front of them, so both move together when a lamp is moved.
const Vector3 kHeadlampSpots[] = {{-1.35f, 2.2f, kNose - 0.01f}, {1.35f, 2.2f, kNose - 0.01f}};

// Takes the lens colour because it is drawn into two different meshes: the dark lenses of the
// train body and the glowing ones of a moving train.
void AddHeadlamps(MeshBuilder& b, const Color& lens) {
    for (const Vector3& spot : kHeadlampSpots) FrontDisc(b, spot, 0.32f, 0.12f, lens, 8);
}

void AddCabFront(MeshBuilder& b, const TrainStyle& style) {
    const Vector3 face(0.0f, 0.0f, -1.0f);
    // Base panels share this plane and are kept apart in height: yellow 1.4 to 3.0, windscreen 3.6
    // to 5.1, sign 5.15 to 5.55. Details on top of them go another 0.01 towards -z.
    const float skin = kNose - 0.01f;
    Panel(b, Vector3(0.0f, 4.35f, skin), face, Vector2(3.4f, 1.5f), kGlass);
    Panel(b, Vector3(0.0f, 4.35f, skin - 0.01f), face, Vector2(0.12f, 1.5f), style.trim);
    Panel(b, Vector3(0.0f, 5.35f, skin), face, Vector2(2.2f, 0.4f), palette::kInk);
    Panel(b, Vector3(0.0f, 5.35f, skin - 0.01f), face, Vector2(1.4f, 0.18f), palette::kYellow);
    Panel(b, Vector3(0.0f, 2.2f, skin), face, Vector2(3.9f, 1.6f), palette::kYellow);
    Panel(b, Vector3(0.0f, 2.2f, skin - 0.01f), face, Vector2(1.4f, 0.5f), style.stripe);
    b.Box(Vector3(0.0f, 0.95f, kNose + 0.2f), Vector3(3.6f, 0.5f, 0.4f), palette::kDarkGrey);
}

void AddCarriageEnds(MeshBuilder& b, const TrainStyle& style) {
    // The rear panels float 0.01 behind the carriage's end face so that they are not in the same
    // plane as it.
    const float tail = kCarriageCenter + kHalfCar + 0.01f;
    Panel(b, Vector3(0.0f, 4.0f, tail), Vector3(0.0f, 0.0f, 1.0f), Vector2(1.6f, 1.6f), kGlass);
    for (float x : {-1.5f, 1.5f}) Panel(b, Vector3(x, 2.0f, tail), Vector3(0.0f, 0.0f, 1.0f), Vector2(0.4f, 0.3f), palette::kRed);
    // The gangway between the two cars.
    b.Box(Vector3(0.0f, 3.3f, 0.0f), Vector3(2.4f, 4.2f, kCarGap + 0.2f), palette::kInk);
    // The coupling is 0.4 longer than the gap and so reaches 0.2 into each car; the gangway above
    // reaches 0.1.
    b.Box(Vector3(0.0f, 0.95f, 0.0f), Vector3(0.5f, 0.4f, kCarGap + 0.4f), style.trim);
}

engine::MeshPtr TrainBodyMesh(const TrainStyle& style, bool litLamps) {
    // The key carries everything that changes the mesh: style name and lamp state. Two styles with
    // one name would get the same mesh, whichever was built first. Capturing by reference is fine
    // because the callback runs, if at all, before SharedMesh returns.
    return SharedMesh("Train/" + style.name + (litLamps ? "/Lit" : "/Dark"), [&] {
        MeshBuilder b;
        AddCarShell(b, kLocoCenter, style);
        AddCarShell(b, kCarriageCenter, style);
        AddCabFront(b, style);
        AddCarriageEnds(b, style);
        // With lit lamps the lenses are left out here, since Train adds them as a separate mesh
        // with a glowing material.
        if (!litLamps) AddHeadlamps(b, kDarkLens);
        return b.Build("Train" + style.name);
    });
}

void AddTrainColliders(WorldModel& model) {
    // One box covers both cars and the gap, and reaches down to y = 0 although the drawn body
    // starts at kBodyBottom. The roof is a box of its own kind resting on it, so contact from
    // above can be told from contact with the front or sides.
    AddCollider(model, {"ColliderBody", ColliderKind::Body, Vector3(0.0f, kBodyTop * 0.5f, 0.0f),
                        Vector3(kTrainWidth, kBodyTop, kTrainLength)});
    AddCollider(model, {"ColliderRoof", ColliderKind::Roof,
                        Vector3(0.0f, kBodyTop + kTrainRoofThickness * 0.5f, 0.0f),
                        Vector3(kTrainWidth, kTrainRoofThickness, kTrainLength)});
}

// Common path of both kinds of train. `moving` selects the body mesh without lenses and adds the
// lamp meshes; colliders and length are the same either way.
WorldModel Train(const std::string& name, const TrainStyle& style, bool moving, engine::GameObject* parent) {
    WorldModel model = BeginModel(name, parent);
    AddMesh(model, "Body", TrainBodyMesh(style, moving));
    if (moving) {
        // The key names no style, so every moving train shares one lens mesh whatever its colours.
        AddMesh(model, "Headlamps", SharedMesh("Train/Headlamps", [] {
                    MeshBuilder b;
                    AddHeadlamps(b, kLampWhite);
                    return b.Build("TrainHeadlamps");
                }),
                GlowMaterial("TrainHeadlamp", Color{1.0f, 0.92f, 0.70f, 1}));
        // The halos hang under a node of their own, so switching that one object shows or hides
        // them while the lenses keep glowing.
        engine::GameObject* lights = Node("Lights", model.root, Vector3(0.0f));
        AddMesh(model, "Beams", SharedMesh("Train/Beams", [] {
                    MeshBuilder b;
                    for (const Vector3& spot : kHeadlampSpots)
                        Panel(b, spot + Vector3(0.0f, 0.0f, -0.1f), Vector3(0.0f, 0.0f, -1.0f), Vector2(1.6f, 1.6f),
                              palette::kWhite);
                    return b.Build("TrainBeams");
                }),
                TransparentMaterial("HeadlightHalo", Color{1.0f, 0.95f, 0.70f, 0.55f}), lights);
        // Starts switched off; whoever wants the halos must activate the "Lights" node.
        lights->SetActive(false);
    }
    AddTrainColliders(model);
    // Set before FinishModel, which would otherwise take the length from the drawn bounds,
    // including parts that stand out in front of the nose.
    model.length = kTrainLength;
    return FinishModel(model);
}

// ---- Ramp ----

struct TiltedBox {
    // `euler` is in degrees. The same record feeds the drawn slab and its collider, which keeps
    // the two in line.
    Vector3 center, size, euler;
};

// The ramp's deck: its top runs from the ground at the -z end to the roof at the +z end,
// trimmed so that no corner of the slab dips under the ground or past the train's face.
constexpr float kDeckThickness = 0.3f;
// A slab along the slope, `thickness` deep, its top `below` under the slope's surface.
TiltedBox RampDeck(float thickness = kDeckThickness, float below = 0.0f) {
    // Angle and length of the ideal slope, from the ground at -kRampLength / 2 up to kTrainHeight
    // at +kRampLength / 2.
    const float theta = std::atan2(kTrainHeight, kRampLength);
    const float slope = std::hypot(kTrainHeight, kRampLength);
    // Trimmed so that its lowest corners stay above the ground and in front of the train.
    const float depth = below + thickness;
    // A point `depth` under the surface is above the ground only from depth / tan(theta) along the
    // slope, and passes the upper end's vertical face after slope - depth * tan(theta). On a 30
    // degree slope, for example, a 0.3 slab would start 0.52 along it and stop 0.17 short.
    const float first = depth / std::tan(theta);
    const float last = slope - depth * std::tan(theta);
    const Vector3 along(0.0f, std::sin(theta), std::cos(theta));
    // Perpendicular to the slope. It leans towards -z, so going down into the slab also moves
    // towards the train, which is why the upper end needs trimming too.
    const Vector3 up(0.0f, std::cos(theta), -std::sin(theta));
    const Vector3 start(0.0f, 0.0f, -kRampLength * 0.5f);
    // The centre is halfway between the trimmed ends and half a thickness under the slab's top.
    // The x angle is negative because a positive turn would tip the +z end downwards.
    return {start + along * ((first + last) * 0.5f) - up * (below + thickness * 0.5f),
            Vector3(kTrainWidth, thickness, last - first), Vector3(-glm::degrees(theta), 0.0f, 0.0f)};
}

// Under the deck, a deeper slab: a roll on the slope pushes the runner down hard, and the thin
// deck alone lets it through.
constexpr float kRampFillDepth = 1.0f;

// A profile in the zy plane (counter-clockwise seen from +x), extruded across x.
void SideProfile(MeshBuilder& b, float x, float depth, const std::vector<Vector2>& zy, const Color& color) {
    // The turn lays the profile's first coordinate along z and the extrusion across x. Points are
    // therefore written as (z, y), and run counter-clockwise with z drawn to the right.
    b.Push(Vector3(x, 0.0f, 0.0f), Vector3(0.0f, -90.0f, 0.0f));
    b.Extrude(zy, depth, color);
    b.Pop();
}

engine::MeshPtr RampMesh() {
    return SharedMesh("Ramp", [] {
        const TiltedBox deck = RampDeck();
        // Recovers the slope angle from the deck, whose euler holds it negated and in degrees.
        const float theta = glm::radians(-deck.euler.x);
        const float half = kRampLength * 0.5f;
        // The toe is the slab's upper corner at the low end: from the centre, half a length back
        // along the slope and half a thickness up its normal.
        const float toeZ = deck.center.z - std::cos(theta) * deck.size.z * 0.5f -
                           std::sin(theta) * kDeckThickness * 0.5f;  // where the slab's top starts
        const float toeY = deck.center.y - std::sin(theta) * deck.size.z * 0.5f + std::cos(theta) * kDeckThickness * 0.5f;
        const float underZ = toeZ + std::sin(theta) * kDeckThickness;  // the slab's underside meets the ground
        // Height of the deck's underside at the train's face. Measured vertically the slab is
        // thickness / cos(theta) deep, more than its true thickness.
        const float backY = kTrainHeight - kDeckThickness / std::cos(theta);
        MeshBuilder b;
        // Until the Pop, coordinates are the deck's own: z runs along the slope and y is its
        // normal, so strips and treads can be placed as if the deck lay flat.
        b.Push(deck.center, deck.euler);
        b.Box(Vector3(0.0f), deck.size, palette::kDarkGrey);
        for (float x : {-1.0f, 1.0f})
            b.Box(Vector3(x * (kTrainWidth * 0.5f - 0.15f), kDeckThickness * 0.5f + 0.02f, 0.0f),
                  Vector3(0.3f, 0.04f, deck.size.z), palette::kYellow);
        // Treads start 0.6 from the low end and stop short of the high end. At 3.4 wide they reach
        // x = 1.7, clear of the yellow edge strips that begin at 1.8.
        for (float z = -deck.size.z * 0.5f + 0.6f; z < deck.size.z * 0.5f - 0.3f; z += 1.1f)
            b.Box(Vector3(0.0f, kDeckThickness * 0.5f + 0.025f, z), Vector3(kTrainWidth - 0.8f, 0.05f, 0.14f),
                  palette::kSteel);
        b.Pop();
        // Trimming the slab leaves a step at the bottom. This wedge fills it, its upper face
        // continuing the slope's surface down to the ground at -half.
        SideProfile(b, 0.0f, kTrainWidth, {{-half, 0.0f}, {underZ, 0.0f}, {toeZ, toeY}}, palette::kSteel);
        for (float x : {-1.0f, 1.0f})
            SideProfile(b, x * (kTrainWidth * 0.5f - 0.12f), 0.24f, {{underZ, 0.0f}, {half, 0.0f}, {half, backY}},
                        palette::kYellow);
        for (float t : {0.35f, 0.7f}) {
            // The underside climbs evenly from 0 at `underZ` to `backY` at `half`, so a support
            // standing at fraction `t` of the way needs exactly that fraction of the height.
            const float z = underZ + (half - underZ) * t, height = backY * t;
            b.Box(Vector3(0.0f, height * 0.5f, z), Vector3(kTrainWidth - 0.5f, height, 0.25f), palette::kDarkGrey);
        }
        return b.Build("Ramp");
    });
}

// ---- Board barriers ----

// A striped board between two supports; one record per barrier kind.
struct BoardBarrier {
    // Names the scene object and is also the mesh key, so it has to be unique among all shared
    // meshes.
    std::string name;
    float width;
    float boardBottom, boardTop, boardDepth;
    float crossbarTop;    // a bar joining the posts' tops, high enough to keep jumps out; 0 = none
    int stripes;
    Color stripeA, stripeB;
    bool legs;            // splayed legs under the board instead of posts past its ends
    bool chevrons;        // dodge arrows on the face
    bool hitFromGround;   // the hit box reaches the ground: nothing passes under it
    bool postColliders;   // the posts are solid of their own (open space under the board)

    // Top of the hit box. The high barrier gives max(4.2, 5.5) = 5.5, so the opening between its
    // board and crossbar is solid as well.
    float hitTop() const { return std::max(boardTop, crossbarTop); }
    float postTop() const { return crossbarTop > 0.0f ? crossbarTop : boardTop + 0.2f; }
};

// The only kind with open space beneath: its hit box starts at the clearance height, and the posts
// get colliders because nothing else guards the sides below the board.
const BoardBarrier kHighBarrier{"HighBarrier", 4.6f, kHighBarrierClearance, 4.2f, 0.3f, 5.5f, 7,
                                palette::kRed, palette::kWhite, false, false, false, true};
// Stands on legs, so the board uses the full width. Its hit box goes down to the ground even
// though the drawn board starts at 0.75.
const BoardBarrier kLowBarrier{"LowBarrier", 4.4f, 0.75f, kLowBarrierHeight, 0.3f, 0.0f, 7,
                               palette::kRed, palette::kWhite, true, false, true, false};
// Both stripe colours are yellow and the count is 1, which leaves a plain board for the chevrons.
const BoardBarrier kSignBarrier{"SignBarrier", 4.4f, 0.7f, kSignBarrierHeight, 0.25f, 0.0f, 1,
                                palette::kYellow, palette::kYellow, false, true, true, false};

constexpr float kPostSize = 0.28f;

// Keeps the post's outer face on the barrier's edge: at width 4.6 the centre is at 2.16 and the
// face at 2.3.
float PostX(const BoardBarrier& shape) { return shape.width * 0.5f - kPostSize * 0.5f; }

void AddSupports(MeshBuilder& b, const BoardBarrier& shape) {
    for (float side : {-1.0f, 1.0f}) {
        // Leg length is chosen so that its vertical reach equals the board's bottom edge: 0.75 /
        // cos(25) is about 0.83.
        if (shape.legs) {
            // An A-frame: each pair of legs meets under the board and spreads along z.
            const float lean = 25.0f, leg = shape.boardBottom / std::cos(glm::radians(lean));
            const float x = side * (shape.width * 0.5f - 0.45f);
            for (float tilt : {-lean, lean}) {
                // Shifts each leg against its tilt by half its run, so the top ends at z = 0 and
                // the foot about 0.35 away for the low barrier. The two tilts spread the feet to
                // opposite sides.
                const float z = -std::sin(glm::radians(tilt)) * leg * 0.5f;
                b.Push(Vector3(x, shape.boardBottom * 0.5f, z), Vector3(tilt, 0.0f, 0.0f));
                b.Box(Vector3(0.0f), Vector3(0.18f, leg, 0.18f), palette::kSteel);
                b.Pop();
            }
            // Legs replace the posts and their foot plates; a crossbar, if the record has one, is
            // still added after the loop.
            continue;
        }
        const float top = shape.postTop();
        b.Box(Vector3(side * PostX(shape), top * 0.5f, 0.0f), Vector3(kPostSize, top, kPostSize), palette::kSteel);
        b.Box(Vector3(side * PostX(shape), 0.1f, 0.0f), Vector3(0.6f, 0.2f, 0.8f), palette::kDarkGrey);
    }
    if (shape.crossbarTop > 0.0f)
        b.Box(Vector3(0.0f, shape.crossbarTop - 0.15f, 0.0f), Vector3(shape.width - 2.0f * kPostSize, 0.3f, 0.2f),
              palette::kSteel);
}

// The two arms of a '>' (counter-clockwise), and the same mirrored into a '<'.
std::vector<Vector2> ChevronArm(bool upper, bool pointsLeft) {
    // Each arm is a convex piece 0.5 wide, because Extrude fans its outline and a whole chevron in
    // one piece would be concave.
    std::vector<Vector2> arm = upper ? std::vector<Vector2>{{0.7f, 0.0f}, {1.2f, 0.0f}, {0.5f, 1.5f}, {0.0f, 1.5f}}
                                     : std::vector<Vector2>{{0.0f, -1.5f}, {0.5f, -1.5f}, {1.2f, 0.0f}, {0.7f, 0.0f}};
    if (!pointsLeft) return arm;
    for (Vector2& p : arm) p.x = -p.x;
    // Mirroring x turns the winding clockwise; reversing the points makes it counter-clockwise
    // again, as Extrude needs.
    std::reverse(arm.begin(), arm.end());
    return arm;
}

// Arrows out to both sides: the way past is the next lane.
void AddChevrons(MeshBuilder& b, const BoardBarrier& shape) {
    // Slightly in front of the board's -z face, the side the runner sees. The arms reach 1.5 above
    // and below the middle, so a board needs to be at least 3.62 tall for them to stay clear of
    // the two bars.
    const float face = -shape.boardDepth * 0.5f - 0.02f;
    const float mid = (shape.boardBottom + shape.boardTop) * 0.5f;
    for (bool left : {true, false}) {
        b.Push(Vector3(left ? -0.3f : 0.3f, mid, face));
        for (bool upper : {true, false}) b.Extrude(ChevronArm(upper, left), 0.04f, palette::kInk);
        b.Pop();
    }
    b.Box(Vector3(0.0f, shape.boardTop - 0.25f, face), Vector3(shape.width - 0.6f, 0.12f, 0.04f), palette::kInk);
    b.Box(Vector3(0.0f, shape.boardBottom + 0.25f, face), Vector3(shape.width - 0.6f, 0.12f, 0.04f), palette::kInk);
}

engine::MeshPtr BoardBarrierMesh(const BoardBarrier& shape) {
    return SharedMesh(shape.name, [&] {
        MeshBuilder b;
        const float height = shape.boardTop - shape.boardBottom;
        // Between posts the board loses one post width at each end, 4.6 becoming 4.04, so that it
        // does not run into them.
        const float boardWidth = shape.legs ? shape.width : shape.width - 2.0f * kPostSize;
        StripedBoard(b, Vector3(0.0f, shape.boardBottom + height * 0.5f, 0.0f),
                     Vector3(boardWidth, height, shape.boardDepth), shape.stripes, shape.stripeA, shape.stripeB);
        AddSupports(b, shape);
        if (shape.chevrons) AddChevrons(b, shape);
        return b.Build(shape.name);
    });
}

WorldModel BuildBoardBarrier(const BoardBarrier& shape, engine::GameObject* parent) {
    WorldModel model = BeginModel(shape.name, parent);
    AddMesh(model, "Body", BoardBarrierMesh(shape));
    // Decides whether there is a way underneath: the box begins either at the ground or at the
    // board's lower edge.
    const float bottom = shape.hitFromGround ? 0.0f : shape.boardBottom;
    AddCollider(model, {"ColliderBoard", ColliderKind::Barrier,
                        Vector3(0.0f, (bottom + shape.hitTop()) * 0.5f, 0.0f),
                        Vector3(shape.width, shape.hitTop() - bottom, shape.boardDepth)});
    // The posts are Body while the board is Barrier, so a hit on one can be told from a hit on the
    // other.
    if (shape.postColliders) {
        const float top = shape.postTop();
        for (float side : {-1.0f, 1.0f})
            AddCollider(model, {side < 0.0f ? "ColliderPostLeft" : "ColliderPostRight", ColliderKind::Body,
                                Vector3(side * PostX(shape), top * 0.5f, 0.0f), Vector3(kPostSize, top, kPostSize)});
    }
    // No length is set here, so FinishModel takes the drawn depth along z; for the two kinds with
    // posts that is the 0.8 of their foot plates, not the thinner board.
    return FinishModel(model);
}

// ---- Buffer stop ----

constexpr float kBufferHeight = 1.5f;
constexpr float kBufferDepth = 1.6f;

engine::MeshPtr BufferStopMesh() {
    return SharedMesh("BufferStop", [] {
        MeshBuilder b;
        // The parts are placed from the two ends of kBufferDepth: the concrete base ends at +back
        // and the buffer plates at -back, so the drawing fills the collider's depth.
        const float back = kBufferDepth * 0.5f;
        b.Box(Vector3(0.0f, 0.3f, back - 0.35f), Vector3(3.4f, 0.6f, 0.7f), palette::kConcrete);
        for (float x : {-1.2f, 1.2f}) {
            // The negative tilt leans the strut's top towards -z, from the base at the back to the
            // striped board in front.
            b.Push(Vector3(x, 0.62f, back - 0.45f), Vector3(-40.0f, 0.0f, 0.0f));
            b.Box(Vector3(0.0f), Vector3(0.22f, 1.3f, 0.22f), palette::kDarkGrey);
            b.Pop();
            b.Box(Vector3(x, 1.1f, -0.15f), Vector3(0.24f, 0.24f, 0.9f), palette::kDarkGrey);
            FrontDisc(b, Vector3(x, 1.1f, -0.55f), 0.2f, 0.3f, palette::kSteel, 8);
            FrontDisc(b, Vector3(x, 1.1f, -back + 0.05f), 0.34f, 0.1f, palette::kInk, 8);
        }
        StripedBoard(b, Vector3(0.0f, 1.1f, 0.2f), Vector3(3.4f, 0.8f, 0.5f), 5, palette::kRed, palette::kWhite);
        b.Box(Vector3(0.0f, kBufferHeight - 0.05f, 0.2f), Vector3(0.4f, 0.1f, 0.4f), palette::kRed);
        return b.Build("BufferStop");
    });
}

// ---- Tunnels ----

constexpr float kChamfer = 2.5f;
constexpr float kWallThickness = 1.0f;
constexpr float kRoofThickness = 1.0f;
constexpr float kPortalHalfWidth = 14.0f;
constexpr float kPortalHeight = 16.0f;
constexpr float kPortalDepth = 2.0f;
constexpr float kPortalProud = 0.05f;
// Shared by the rings and the lamps. Rings start half a step in and lamps a full step, so they
// alternate: a 30 long tube has rings at -12, -6, 0, 6, 12 and lamps at -9, -3, 3, 9. Lengths that
// are multiples of 6 keep the ring rhythm across a joint.
constexpr float kLampSpacing = 6.0f;

void AddTubeShell(MeshBuilder& b, float length) {
    // The upright walls end here; from this height the corner slopes inwards at 45 degrees up to
    // the roof.
    const float shoulder = kTunnelHeight - kChamfer;
    for (float side : {-1.0f, 1.0f}) {
        b.Box(Vector3(side * (kTunnelHalfWidth + kWallThickness * 0.5f), shoulder * 0.5f, 0.0f),
              Vector3(kWallThickness, shoulder, length), kDimConcrete);
        // Middle of the slope's inner face. Pushing the slab out by half its thickness keeps that
        // face on the line from wall to roof, leaving the tunnel's inside at its intended size.
        const Vector3 mid(side * (kTunnelHalfWidth - kChamfer * 0.5f), shoulder + kChamfer * 0.5f, 0.0f);
        const Vector3 out = glm::normalize(Vector3(side, 1.0f, 0.0f)) * (kWallThickness * 0.5f);
        b.Push(mid + out, Vector3(0.0f, 0.0f, side * -45.0f));
        // The slope itself is kChamfer * sqrt(2), about 3.54, long; the extra 0.6 runs 0.3 past
        // each end and covers the corners where slabs of different angles meet.
        b.Box(Vector3(0.0f), Vector3(kChamfer * std::sqrt(2.0f) + 0.6f, kWallThickness, length), kDimConcrete);
        b.Pop();
        // Earth banked against the outside.
        b.Box(Vector3(side * (kTunnelHalfWidth + kWallThickness + 0.75f), (kTunnelHeight + 1.6f) * 0.5f, 0.0f),
              Vector3(1.5f, kTunnelHeight + 1.6f, length), palette::kGrass);
    }
    b.Box(Vector3(0.0f, kTunnelHeight + kRoofThickness * 0.5f, 0.0f),
          Vector3(2.0f * (kTunnelHalfWidth - kChamfer) + 0.4f, kRoofThickness, length), kDimConcrete);
    // The grass on top ends at kTunnelHeight + 1.6, level with the side banks, and is as wide as
    // their outer edges. Changing the roof's or the walls' thickness means adjusting the banks as
    // well.
    b.Box(Vector3(0.0f, kTunnelHeight + kRoofThickness + 0.3f, 0.0f),
          Vector3(2.0f * (kTunnelHalfWidth + kWallThickness + 1.5f), 0.6f, length), palette::kGrass);
}

// Darker rings and a cable tray that make the speed readable inside.
void AddTubeDetail(MeshBuilder& b, float length) {
    const Color ring{0.32f, 0.32f, 0.35f, 1};
    const float shoulder = kTunnelHeight - kChamfer;
    for (float z = -length * 0.5f + kLampSpacing * 0.5f; z < length * 0.5f; z += kLampSpacing) {
        // A ring is two wall panels and one ceiling panel, 0.01 inside the concrete and with
        // normals pointing into the tunnel; the sloped corners stay plain.
        for (float side : {-1.0f, 1.0f})
            Panel(b, Vector3(side * (kTunnelHalfWidth - 0.01f), shoulder * 0.5f, z), Vector3(-side, 0.0f, 0.0f),
                  Vector2(0.5f, shoulder), ring);
        Panel(b, Vector3(0.0f, kTunnelHeight - 0.01f, z), Vector3(0.0f, -1.0f, 0.0f),
              Vector2(2.0f * (kTunnelHalfWidth - kChamfer), 0.5f), ring);
    }
    for (float side : {-1.0f, 1.0f})
        b.Box(Vector3(side * (kTunnelHalfWidth - 0.15f), 5.6f, 0.0f), Vector3(0.3f, 0.16f, length), palette::kDarkGrey);
}

// Kept apart from the tube because the lamps use a glow material. The key holds the length, so
// each distinct length builds and keeps its own mesh.
engine::MeshPtr TunnelLampMesh(float length) {
    return SharedMesh("TunnelLamps/" + std::to_string(length), [length] {
        MeshBuilder b;
        for (float z = -length * 0.5f + kLampSpacing; z < length * 0.5f; z += kLampSpacing)
            for (float side : {-1.0f, 1.0f})
                b.Box(Vector3(side * (kTunnelHalfWidth - 0.08f), 7.4f, z), Vector3(0.16f, 0.3f, 2.0f), kLampWhite);
        return b.Build("TunnelLamps");
    });
}

engine::MeshPtr PortalMesh() {
    return SharedMesh("TunnelPortal", [] {
        MeshBuilder b;
        // A little proud of the tube's near end, which the track places flush with the portal's
        // front: faces in one plane would show whichever the renderer happens to draw first.
        b.Push(Vector3(0.0f, 0.0f, -kPortalProud));
        // The stone frame fills what lies between the tunnel's opening and the portal's outline,
        // so the opening must stay narrower and lower than kPortalHalfWidth and kPortalHeight.
        const float pierWidth = kPortalHalfWidth - kTunnelHalfWidth;
        const float lintel = kPortalHeight - kTunnelHeight;
        const float shoulder = kTunnelHeight - kChamfer;
        for (float side : {-1.0f, 1.0f})
            b.Box(Vector3(side * (kTunnelHalfWidth + pierWidth * 0.5f), kPortalHeight * 0.5f, 0.0f),
                  Vector3(pierWidth, kPortalHeight, kPortalDepth), kStone);
        b.Box(Vector3(0.0f, kTunnelHeight + lintel * 0.5f, 0.0f), Vector3(2.0f * kTunnelHalfWidth, lintel, kPortalDepth),
              kStone);
        // Fills the corner above the tube's slope, so the opening has the same shape as the tunnel
        // behind it. The right-hand triangle lists its points in another order, since a plain
        // mirror image would run clockwise.
        b.Extrude({{-kTunnelHalfWidth, shoulder}, {-kTunnelHalfWidth + kChamfer, kTunnelHeight}, {-kTunnelHalfWidth, kTunnelHeight}},
                  kPortalDepth, kStone);
        b.Extrude({{kTunnelHalfWidth, shoulder}, {kTunnelHalfWidth, kTunnelHeight}, {kTunnelHalfWidth - kChamfer, kTunnelHeight}},
                  kPortalDepth, kStone);
        b.Box(Vector3(0.0f, kPortalHeight + 0.3f, 0.0f), Vector3(2.0f * kPortalHalfWidth + 0.8f, 0.6f, kPortalDepth + 0.6f),
              palette::kConcrete);
        // Measured inside the pushed frame, so the portal's shift towards -z applies to the signs
        // too.
        const float face = -kPortalDepth * 0.5f - 0.01f;
        const Vector3 front(0.0f, 0.0f, -1.0f);
        for (float side : {-1.0f, 1.0f})
            Panel(b, Vector3(side * (kTunnelHalfWidth + 0.4f), shoulder * 0.5f, face), front, Vector2(0.8f, shoulder),
                  palette::kConcrete);
        StripedBoard(b, Vector3(0.0f, kTunnelHeight + 0.35f, face - 0.05f),
                     Vector3(2.0f * (kTunnelHalfWidth - kChamfer) + 1.0f, 0.7f, 0.1f), 9, palette::kYellow, palette::kInk);
        Panel(b, Vector3(0.0f, 13.8f, face), front, Vector2(6.0f, 1.6f), palette::kNavy);
        Panel(b, Vector3(0.0f, 13.8f, face - 0.01f), front, Vector2(5.0f, 0.45f), palette::kWhite);
        b.Pop();
        return b.Build("TunnelPortal");
    });
}

}  // namespace

// ---- Assembly ----

const ColliderBox* WorldModel::Find(std::string_view name) const {
    // The first match wins, and an unknown name gives null. The pointer leads into `colliders`, so
    // adding another box or destroying the model makes it stale.
    for (const ColliderBox& box : colliders)
        if (box.name == name) return &box;
    return nullptr;
}

WorldModel BeginModel(const std::string& name, engine::GameObject* parent) {
    WorldModel model;
    model.root = Node(name, parent, Vector3(0.0f));
    return model;
}

engine::GameObject* AddMesh(WorldModel& model, const std::string& name, engine::MeshPtr mesh,
                            engine::MaterialPtr material, engine::GameObject* under) {
    // Without `under` the mesh hangs from the model's root; the train's halos pass their own node
    // instead.
    return MeshObject(name, std::move(mesh), under ? under : model.root, std::move(material));
}

void AddCollider(WorldModel& model, ColliderBox box) {
    // The anchor carries the box in its transform: position, rotation and, as scale, its size.
    // Anything attached beneath an anchor would be stretched by that scale.
    box.anchor = Node(box.name, model.root, box.center, box.euler);
    box.anchor->transform().localScale = box.size;
    model.colliders.push_back(std::move(box));
}

// Measures the drawn meshes, not the colliders, so it has to run after the last AddMesh. It
// returns its own argument, which lets builders end with a single return that copies the model
// out.
WorldModel& FinishModel(WorldModel& model) {
    std::vector<engine::MeshRenderer*> renderers;
    model.root->GetComponentsInChildren(renderers, true);
    // Going from world space back into the root's space takes out the parent's placement, so the
    // bounds are the same wherever the model is built.
    const glm::mat4 toRoot = model.root->transform().worldToLocalMatrix();
    bool first = true;
    for (engine::MeshRenderer* renderer : renderers) {
        // An empty mesh has no extent worth merging and would only distort the box.
        if (!renderer->mesh || renderer->mesh->vertices.empty()) continue;
        const engine::Bounds part =
            Transformed(renderer->mesh->bounds(), toRoot * renderer->transform().localToWorldMatrix());
        // The first part replaces the bounds instead of joining them; otherwise the initial value
        // would be counted as geometry. With no drawable mesh the bounds stay as they were.
        model.bounds = first ? part : engine::Bounds{glm::min(model.bounds.min, part.min), glm::max(model.bounds.max, part.max)};
        first = false;
    }
    // A length set by the builder is kept; only zero or less is replaced by the drawn size along
    // z.
    if (model.length <= 0.0f) model.length = model.bounds.size().z;
    return model;
}

// All keys for meshes live in one map for the whole process, which is why they carry prefixes such
// as "Train/". For a known key `build` is not called, so a key must name everything its geometry
// depends on.
engine::MeshPtr SharedMesh(const std::string& key, const std::function<engine::MeshPtr()>& build) {
    return SharedLook(key, build);
}

// A flat rectangle facing `normal`, visible size.x across and size.y along `up`. It expects a
// non-zero normal along an axis: for a slanted one `up` would not be perpendicular and the panel
// would come out skewed.
void Panel(MeshBuilder& builder, const Vector3& center, const Vector3& normal, const Vector2& size, const Color& color) {
    const Vector3 n = glm::normalize(normal);
    // For floor and ceiling panels y cannot serve as up, so z takes its place. Its sign follows
    // the normal so that `across` is +x in both cases.
    const Vector3 up = std::abs(n.y) > 0.5f ? Vector3(0.0f, 0.0f, n.y > 0.0f ? -1.0f : 1.0f) : Vector3(0.0f, 1.0f, 0.0f);
    const Vector3 across = glm::cross(up, n);
    const Vector3 u = across * (size.x * 0.5f), v = up * (size.y * 0.5f);
    // The corners run counter-clockwise as seen from the side the normal points to.
    builder.QuadFace(center - u - v, center + u - v, center + u + v, center - u + v, color);
}

// Edits the mesh in place, so on a mesh from SharedMesh it would recolour every copy. MarkChanged
// must follow the loop to announce the new colours.
void ShadeVertices(engine::Mesh& mesh, const std::function<Color(const engine::Vertex&)>& shade) {
    for (engine::Vertex& vertex : mesh.vertices) vertex.color = shade(vertex);
    mesh.MarkChanged();
}

// ---- Builders ----

const std::vector<TrainStyle>& TrainStyles() {
    // Built on the first call and kept, so references to a style stay valid. The name goes into
    // the body mesh's key: a new style needs a name of its own.
    static const std::vector<TrainStyle> styles = {
        {"Commuter", palette::kWhite, palette::kBlue, palette::kNavy},
        {"Express", palette::kRed, palette::kWhite, palette::kDarkGrey},
        {"Metro", palette::kTeal, palette::kYellow, palette::kNavy},
        {"Cargo", palette::kOrange, palette::kInk, palette::kBrown},
        {"Night", palette::kPurple, palette::kPink, palette::kInk},
    };
    return styles;
}

WorldModel StandingTrain(const TrainStyle& style, engine::GameObject* parent) {
    return Train("TrainStanding", style, false, parent);
}

WorldModel MovingTrain(const TrainStyle& style, engine::GameObject* parent) {
    return Train("TrainMoving", style, true, parent);
}

WorldModel TrainRamp(engine::GameObject* parent) {
    WorldModel model = BeginModel("TrainRamp", parent);
    AddMesh(model, "Body", RampMesh());
    // The same call that shapes the drawn deck, so runners touch the surface they see.
    const TiltedBox deck = RampDeck();
    AddCollider(model, {"ColliderRamp", ColliderKind::Ramp, deck.center, deck.size, deck.euler});
    // Starts 0.3 under the surface, exactly at the deck's underside, and goes 1.0 deeper. RampDeck
    // trims it for the full depth of 1.3, so it is shorter than the deck at both ends.
    const TiltedBox fill = RampDeck(kRampFillDepth, kDeckThickness);
    AddCollider(model, {"ColliderRampFill", ColliderKind::Ramp, fill.center, fill.size, fill.euler});
    model.length = kRampLength;
    return FinishModel(model);
}

WorldModel HighBarrier(engine::GameObject* parent) { return BuildBoardBarrier(kHighBarrier, parent); }
WorldModel LowBarrier(engine::GameObject* parent) { return BuildBoardBarrier(kLowBarrier, parent); }
WorldModel SignBarrier(engine::GameObject* parent) { return BuildBoardBarrier(kSignBarrier, parent); }

WorldModel BufferStop(engine::GameObject* parent) {
    WorldModel model = BeginModel("BufferStop", parent);
    AddMesh(model, "Body", BufferStopMesh());
    AddCollider(model, {"ColliderBuffer", ColliderKind::Barrier, Vector3(0.0f, kBufferHeight * 0.5f, 0.0f),
                        Vector3(3.4f, kBufferHeight, kBufferDepth)});
    model.length = kBufferDepth;
    return FinishModel(model);
}

// A wall of free length along z. It must be longer than 1, because the front collider takes the
// first unit and the side collider the rest.
WorldModel LaneWall(float length, engine::GameObject* parent) {
    WorldModel model = BeginModel("LaneWall", parent);
    AddMesh(model, "Body", SharedMesh("LaneWall/" + std::to_string(length), [length] {
                MeshBuilder b;
                const float h = kLaneWallHeight;
                b.Box(Vector3(0.0f, 0.25f, 0.0f), Vector3(kLaneWallWidth + 0.3f, 0.5f, length), palette::kDarkGrey);
                b.Box(Vector3(0.0f, h * 0.5f + 0.25f, 0.0f), Vector3(kLaneWallWidth, h - 0.5f, length - 0.2f),
                      palette::kConcrete, 0.08f);
                b.Box(Vector3(0.0f, h + 0.05f, 0.0f), Vector3(kLaneWallWidth + 0.2f, 0.3f, length), palette::kGrey);
                // Panel joints and a band of colour, so the length reads at speed.
                const int panels = std::max(1, static_cast<int>(length / 4.0f));
                for (int i = 1; i < panels; ++i) {
                    const float z = -0.5f * length + length * static_cast<float>(i) / static_cast<float>(panels);
                    b.Box(Vector3(0.0f, h * 0.5f + 0.25f, z), Vector3(kLaneWallWidth + 0.06f, h - 0.6f, 0.12f),
                          palette::kGrey);
                }
                // The bands stand out 0.04 from the wall and the joints 0.03, so the colour runs
                // over the joints without a break.
                for (float side : {-1.0f, 1.0f})
                    b.Box(Vector3(side * (kLaneWallWidth * 0.5f + 0.02f), 2.2f, 0.0f), Vector3(0.04f, 0.7f, length - 0.6f),
                          side < 0.0f ? palette::kTeal : palette::kOrange);
                b.Box(Vector3(0.0f, 2.2f, -0.5f * length + 0.08f), Vector3(kLaneWallWidth * 0.8f, 0.7f, 0.04f),
                      palette::kYellow);
                return b.Build("LaneWall");
            }));
    // Divides the wall by what is hit: the first unit at the near end is Body, the remainder Wall.
    // With length 20 they cover z from -10 to -9 and from -9 to 10, without overlap.
    AddCollider(model, {"ColliderFront", ColliderKind::Body, Vector3(0.0f, kLaneWallHeight * 0.5f, -0.5f * length + 0.5f),
                        Vector3(kLaneWallWidth, kLaneWallHeight, 1.0f)});
    AddCollider(model, {"ColliderSides", ColliderKind::Wall, Vector3(0.0f, kLaneWallHeight * 0.5f, 0.5f),
                        Vector3(kLaneWallWidth, kLaneWallHeight, length - 1.0f)});
    // Fills the 0.2 between kLaneWallHeight and the top of the drawn cap, so a runner on the wall
    // stands on the visible surface.
    AddCollider(model, {"ColliderTop", ColliderKind::Roof, Vector3(0.0f, kLaneWallHeight + 0.1f, 0.0f),
                        Vector3(kLaneWallWidth, 0.2f, length)});
    model.length = length;
    return FinishModel(model);
}

WorldModel TunnelEntrance(engine::GameObject* parent) {
    WorldModel model = BeginModel("TunnelEntrance", parent);
    AddMesh(model, "Body", PortalMesh());
    const float pierWidth = kPortalHalfWidth - kTunnelHalfWidth;
    // Above the opening the whole width is one Body box; below it the piers are Wall boxes, which
    // leaves the passage between them free.
    AddCollider(model, {"ColliderLintel", ColliderKind::Body,
                        Vector3(0.0f, (kTunnelHeight + kPortalHeight) * 0.5f, 0.0f),
                        Vector3(2.0f * kPortalHalfWidth, kPortalHeight - kTunnelHeight, kPortalDepth)});
    for (float side : {-1.0f, 1.0f})
        AddCollider(model, {side < 0.0f ? "ColliderPierLeft" : "ColliderPierRight", ColliderKind::Wall,
                            Vector3(side * (kTunnelHalfWidth + pierWidth * 0.5f), kTunnelHeight * 0.5f, 0.0f),
                            Vector3(pierWidth, kTunnelHeight, kPortalDepth)});
    // The cap overhangs the stone and the mesh is shifted forward, so the drawn depth exceeds
    // kPortalDepth; setting the length keeps that out of the spacing.
    model.length = kPortalDepth;
    return FinishModel(model);
}

WorldModel TunnelSection(float length, engine::GameObject* parent) {
    WorldModel model = BeginModel("TunnelSection", parent);
    AddMesh(model, "Body", SharedMesh("TunnelTube/" + std::to_string(length), [length] {
                MeshBuilder b;
                AddTubeShell(b, length);
                AddTubeDetail(b, length);
                return b.Build("TunnelTube");
            }));
    AddMesh(model, "Lamps", TunnelLampMesh(length), GlowMaterial("TunnelLamp", Color{1.0f, 0.88f, 0.62f, 1}));
    // The colliders form a plain rectangular tube: a flat ceiling at kTunnelHeight and walls up to
    // the same height. The sloped corners exist only in the mesh.
    AddCollider(model, {"ColliderCeiling", ColliderKind::Ceiling,
                        Vector3(0.0f, kTunnelHeight + kRoofThickness * 0.5f, 0.0f),
                        Vector3(2.0f * kTunnelHalfWidth, kRoofThickness, length)});
    for (float side : {-1.0f, 1.0f})
        AddCollider(model, {side < 0.0f ? "ColliderWallLeft" : "ColliderWallRight", ColliderKind::Wall,
                            Vector3(side * (kTunnelHalfWidth + kWallThickness * 0.5f), kTunnelHeight * 0.5f, 0.0f),
                            Vector3(kWallThickness, kTunnelHeight, length)});
    model.length = length;
    return FinishModel(model);
}

}  // namespace model
