/*
 * Builds the models of the track, the city and the sky in code and measures their meshes and
 * collider boxes against the sizes of the runner, lanes and trains. Small helpers turn a model
 * into numbers such as triangle counts, box corners and the height range blocking a lane, and the
 * tests compare those with limits taken from how the runner moves. Models are built inside the
 * test bodies, once the fixture's engine exists. Collider references point into a model, so the
 * model has to outlive them. Most distances share one frame: x across the lanes, y up from the
 * rails, z along the track with the runner looking towards +z.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/content/TrackSegments.h"
#include "game/content/models/City.h"
#include "game/content/models/Obstacles.h"
#include "game/content/models/Sky.h"
#include "game/content/models/TrackPieces.h"
#include "game/track/TerrainCatalogue.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using engine::Vector3;
using model::ColliderBox;
using model::ColliderKind;
using model::Side;
using model::WorldModel;

namespace {

constexpr float kJumpRise = 5.0f;        // a normal jump lifts the feet this far
constexpr float kRollingHeight = 1.8f;   // the runner's height while rolling
// A box counts as standing in the lane when it overlaps x from -0.6 to 0.6.
constexpr float kRunnerHalfWidth = 0.6f;

class WorldModels : public ::testing::Test {
protected:
    // A member, so it is there before a test body builds its first object, and each test gets a
    // new one.
    engine::Engine engine{engine::Engine::Options{3, true}};
};

std::vector<engine::MeshRenderer*> Renderers(const WorldModel& model) {
    std::vector<engine::MeshRenderer*> renderers;
    // The flag takes in inactive children as well. Headlight beams start switched off and would
    // otherwise be left out of the triangle count.
    model.root->GetComponentsInChildren(renderers, true);
    return renderers;
}

std::size_t Triangles(const WorldModel& model) {
    std::size_t count = 0;
    for (engine::MeshRenderer* renderer : Renderers(model)) count += renderer->mesh->triangleCount();
    return count;
}

// The eight corners of a box in model space, with its rotation applied. Bits 0, 1 and 2 of the
// index choose the sign on x, y and z, so index 5 is (+, -, +). Half the size is applied before
// the turn, since size is measured along the box's own axes.
std::vector<Vector3> Corners(const ColliderBox& box) {
    std::vector<Vector3> corners;
    const engine::Quaternion turn = engine::Euler(box.euler);
    for (int i = 0; i < 8; ++i) {
        const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners.push_back(box.center + turn * (sign * box.size * 0.5f));
    }
    return corners;
}

// Lowest and highest point of the colliders standing in the runner's path at lane centre.
struct Span {
    // Starts inside out, so a span that no box has touched keeps bottom above top and can be
    // recognised as empty.
    float bottom = 1e9f, top = -1e9f;
};
Span SpanInRunnerColumn(const WorldModel& model) {
    Span span;
    for (const ColliderBox& box : model.colliders) {
        const std::vector<Vector3> corners = Corners(box);
        float xMin = 1e9f, xMax = -1e9f;
        for (const Vector3& c : corners) xMin = std::min(xMin, c.x), xMax = std::max(xMax, c.x);
        // Skips boxes wholly to one side. One from x = 0.7 to 1.4 is ignored, while one from 0.5
        // to 1.4 counts with its full height, even though most of it lies outside the column.
        if (xMax < -kRunnerHalfWidth || xMin > kRunnerHalfWidth) continue;
        for (const Vector3& c : corners) span.bottom = std::min(span.bottom, c.y), span.top = std::max(span.top, c.y);
    }
    return span;
}

// Top and Bottom ignore the box's rotation, so they suit upright boxes. The ramp's tilted box is
// measured through its turned axes instead.
float Top(const ColliderBox& box) { return box.center.y + box.size.y * 0.5f; }
float Bottom(const ColliderBox& box) { return box.center.y - box.size.y * 0.5f; }

// Looks a box up by name. A missing one is recorded as a failure and an empty box is returned, so
// the test can go on to its other checks without a null pointer. The stand-by box is static
// because the caller receives a reference.
const ColliderBox& Collider(const WorldModel& model, const std::string& name) {
    const ColliderBox* box = model.Find(name);
    EXPECT_NE(box, nullptr) << model.root->name << " has no " << name;
    static const ColliderBox none;
    return box ? *box : none;
}

struct Built {
    std::string what;
    // A function rather than a finished model, so that listing the models builds nothing and a
    // failure shows up under the trace of its own item.
    std::function<WorldModel()> build;
    std::size_t budget;    // triangles
    bool obstacle;         // must describe where it can be hit
};

std::vector<Built> EveryModel() {
    std::vector<Built> all;
    for (const model::TrainStyle& style : model::TrainStyles()) {
        // The style is copied into the function, which is called long after this loop has ended.
        all.push_back({"standing " + style.name, [style] { return model::StandingTrain(style); }, 1200, true});
        all.push_back({"moving " + style.name, [style] { return model::MovingTrain(style); }, 1200, true});
    }
    all.push_back({"ramp", [] { return model::TrainRamp(); }, 300, true});
    all.push_back({"high barrier", [] { return model::HighBarrier(); }, 250, true});
    all.push_back({"low barrier", [] { return model::LowBarrier(); }, 250, true});
    all.push_back({"sign barrier", [] { return model::SignBarrier(); }, 250, true});
    all.push_back({"buffer stop", [] { return model::BufferStop(); }, 300, true});
    all.push_back({"tunnel entrance", [] { return model::TunnelEntrance(); }, 300, true});
    all.push_back({"tunnel section", [] { return model::TunnelSection(30.0f); }, 400, true});
    all.push_back({"straight track", [] { return model::StraightTrack(); }, 900, true});
    all.push_back({"track bridge", [] { return model::TrackBridge(); }, 1400, true});
    all.push_back({"overpass", [] { return model::Overpass(); }, 300, true});
    for (Side side : {Side::Left, Side::Right}) {
        const std::string name = side == Side::Left ? " left" : " right";
        all.push_back({"platform" + name, [side] { return model::Platform(side); }, 500, false});
        all.push_back({"fence" + name, [side] { return model::Fence(side); }, 300, false});
        all.push_back({"lamp post" + name, [side] { return model::LampPost(side); }, 100, false});
        all.push_back({"traffic light" + name, [side] { return model::TrafficLightPost(side).model; }, 250, false});
        // Several seeds per side, because the layout of a block depends on its seed and one of
        // them could break the limits where another does not.
        for (std::uint32_t seed : {1u, 2u, 3u, 40u})
            all.push_back({"city block" + name + " " + std::to_string(seed),
                           [side, seed] { return model::CityBlock(side, model::kSegmentLength, seed); }, 4000, false});
    }
    all.push_back({"backdrop", [] { return model::CityBackdrop(); }, 1000, false});
    return all;
}

}  // namespace

// Runs the rules common to all models: geometry within a triangle budget, a positive length, and
// colliders that are named, anchored and covered by something visible. A box reaching past the
// mesh would let the runner hit thin air.
TEST_F(WorldModels, EveryModelStaysInBudgetWithItsCollidersInsideWhatIsDrawn) {
    for (const Built& item : EveryModel()) {
        SCOPED_TRACE(item.what);
        const WorldModel model = item.build();
        ASSERT_NE(model.root, nullptr);
        EXPECT_GT(Triangles(model), 0u);
        EXPECT_LE(Triangles(model), item.budget);
        EXPECT_GT(model.length, 0.0f);
        // Scenery is allowed to have no colliders, but whatever it does have goes through the same
        // checks below.
        if (item.obstacle) {
            EXPECT_FALSE(model.colliders.empty());
        }
        const engine::Bounds& drawn = model.bounds;
        for (const ColliderBox& box : model.colliders) {
            SCOPED_TRACE(box.name);
            ASSERT_NE(box.anchor, nullptr);
            EXPECT_EQ(box.anchor->name, box.name);
            // Searching backwards from position 0 can match only at the very start, so this means
            // the name begins with "Collider".
            EXPECT_EQ(box.name.rfind("Collider", 0), 0u);
            EXPECT_EQ(box.anchor->transform().parent(), &model.root->transform());
            // Looking the name up must lead back to this very anchor. If two boxes of a model
            // shared a name, the lookup could return just one of them and the check would fail for
            // the other.
            EXPECT_EQ(model.root->transform().Find(box.name), &box.anchor->transform());
            // The anchor alone carries the box: a unit collider on it fits.
            const glm::vec3 scale = box.anchor->transform().localScale;
            EXPECT_LT(glm::length(scale - box.size), 1e-5f);
            EXPECT_LT(glm::length(box.anchor->transform().localPosition - box.center), 1e-5f);
            // Corners include the rotation, so a tilted box such as the ramp's is held to the
            // drawn bounds by its real extent. The 0.02 leaves room for rounding and tiny
            // overhangs.
            for (const Vector3& corner : Corners(box)) {
                EXPECT_TRUE(glm::all(glm::greaterThanEqual(corner, drawn.min - Vector3(0.02f))) &&
                            glm::all(glm::lessThanEqual(corner, drawn.max + Vector3(0.02f))))
                    << "corner (" << corner.x << ", " << corner.y << ", " << corner.z << ") is outside the mesh";
            }
        }
    }
}

TEST_F(WorldModels, TrainsFitALaneAndOfferAFlatRoofOverTheirWholeLength) {
    for (const model::TrainStyle& style : model::TrainStyles())
        for (bool moving : {false, true}) {
            SCOPED_TRACE(style.name + (moving ? " moving" : " standing"));
            const WorldModel train = moving ? model::MovingTrain(style) : model::StandingTrain(style);
            // Takes whichever side sticks out further from the centre line, so a lopsided train
            // cannot pass on its narrow side.
            EXPECT_LE(std::max(-train.bounds.min.x, train.bounds.max.x), model::kLaneWidth * 0.5f);
            EXPECT_GE(train.length, 20.0f);
            EXPECT_LE(train.length, 30.0f);
            EXPECT_NEAR(train.bounds.size().z, train.length, 0.5f);
            const ColliderBox& roof = Collider(train, "ColliderRoof");
            const ColliderBox& body = Collider(train, "ColliderBody");
            EXPECT_EQ(roof.kind, ColliderKind::Roof);
            EXPECT_EQ(body.kind, ColliderKind::Body);
            EXPECT_NEAR(Top(roof), model::kTrainHeight, 1e-4f);
            // The body reaches from the ground to the underside of the roof and the roof from
            // there to kTrainHeight. A gap would let something slip between them, and an overlap
            // would blur whether the runner hit the side or landed on top.
            EXPECT_NEAR(Top(body), Bottom(roof), 1e-4f);
            EXPECT_NEAR(Bottom(body), 0.0f, 1e-4f);
            // The roof spans the whole length, leaving no bare strip at either end where a runner
            // could drop through.
            EXPECT_NEAR(roof.size.z, train.length, 1e-4f);
            // Nothing stands on the roof to trip a runner.
            EXPECT_LE(train.bounds.max.y, model::kTrainHeight + 1e-3f);
        }
}

TEST_F(WorldModels, OnlyMovingTrainsHaveHeadlightsAndTheirBeamsStartSwitchedOff) {
    const model::TrainStyle& style = model::TrainStyles().front();
    const WorldModel standing = model::StandingTrain(style);
    EXPECT_EQ(standing.root->transform().Find("Lights"), nullptr);
    EXPECT_EQ(standing.root->transform().Find("Headlamps"), nullptr);

    const WorldModel moving = model::MovingTrain(style);
    engine::Transform* lights = moving.root->transform().Find("Lights");
    ASSERT_NE(lights, nullptr);
    EXPECT_FALSE(lights->gameObject().activeSelf());
    // The parent is inactive, so the search has to include inactive objects to find the beams.
    auto* beams = lights->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(beams, nullptr);
    EXPECT_EQ(beams->material->blend, engine::BlendMode::Alpha);
    engine::Transform* lamps = moving.root->transform().Find("Headlamps");
    ASSERT_NE(lamps, nullptr);
    const engine::Color glow = lamps->gameObject().GetComponent<engine::MeshRenderer>()->material->emission;
    // The sum exceeds 1, so the lamps glow by themselves even while the beams are off.
    EXPECT_GT(glow.r + glow.g + glow.b, 1.0f);
    // The lamps sit on the nose, the end facing the runner.
    const auto* lampMesh = lamps->gameObject().GetComponent<engine::MeshRenderer>()->mesh.get();
    // The nose is at minus half the length. For a train 24 long it lies at z = -12, and the whole
    // lamp mesh must stay below -11.5.
    EXPECT_LT(lampMesh->bounds().max.z, -moving.length * 0.5f + 0.5f);
}

// Reduces each barrier to the height range it blocks in the lane and derives from that which move
// gets past. A jump needs the top below 5, a roll needs the bottom at 1.8 or higher.
TEST_F(WorldModels, BarriersAreCrossedOnlyByTheirOwnMove) {
    struct Case {
        std::string what;
        std::function<WorldModel()> build;
        bool jumpable, rollable;
    };
    const std::vector<Case> cases = {
        {"low barrier", [] { return model::LowBarrier(); }, true, false},
        {"high barrier", [] { return model::HighBarrier(); }, false, true},
        {"sign barrier", [] { return model::SignBarrier(); }, false, false},
        {"buffer stop", [] { return model::BufferStop(); }, true, false},
        {"train", [] { return model::StandingTrain(model::TrainStyles().front()); }, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WorldModel model = c.build();
        const Span span = SpanInRunnerColumn(model);
        // An untouched span would give a meaningless answer to the checks below, so the case stops
        // here if the lane is empty.
        ASSERT_LT(span.bottom, span.top) << "nothing stands in the lane";
        EXPECT_LT(span.bottom, model::kRunnerHeight) << "a standing runner must meet it";
        // Comparing for equality checks both directions: a jumpable barrier must be low enough,
        // and one that is not must be too tall to clear by accident. The rolling check works the
        // same way, so the sign barrier has to fail both.
        EXPECT_EQ(span.top < kJumpRise, c.jumpable) << "top at " << span.top;
        EXPECT_EQ(span.bottom >= kRollingHeight, c.rollable) << "bottom at " << span.bottom;
        // What is drawn agrees with what is hit: a jumpable barrier looks low, and nothing of a
        // rollable one hangs into the gap.
        if (c.jumpable) {
            EXPECT_LT(model.bounds.max.y, kJumpRise);
        }
        if (c.rollable) {
            float lowestOverhead = 1e9f;
            for (engine::MeshRenderer* renderer : Renderers(model))
                for (const engine::Vertex& v : renderer->mesh->vertices)
                    if (std::abs(v.position.x) < kRunnerHalfWidth) lowestOverhead = std::min(lowestOverhead, v.position.y);
            EXPECT_GE(lowestOverhead, kRollingHeight);
        }
    }
}

TEST_F(WorldModels, RampClimbsFromTheGroundToTheRoofOfATrainBehindIt) {
    const WorldModel ramp = model::TrainRamp();
    const ColliderBox& slope = Collider(ramp, "ColliderRamp");
    EXPECT_EQ(slope.kind, ColliderKind::Ramp);
    const engine::Quaternion turn = engine::Euler(slope.euler);
    // Half the thickness along the box's own tilted up axis leads from its centre to its upper
    // face, and half the length along its tilted z axis leads from there to the two ends. These
    // are the lines where the runner steps on and off.
    const Vector3 topCenter = slope.center + turn * Vector3(0.0f, slope.size.y * 0.5f, 0.0f);
    const Vector3 along = turn * Vector3(0.0f, 0.0f, slope.size.z * 0.5f);
    const Vector3 low = topCenter - along, high = topCenter + along;
    EXPECT_LT(low.y, 0.4f);
    EXPECT_LT(low.z, -model::kRampLength * 0.5f + 0.6f);
    // The upper end may miss the roof by 0.15 at most, a step small enough to count as level.
    EXPECT_NEAR(high.y, model::kTrainHeight, 0.15f);
    // A train placed with its nose at the ramp's far end takes the runner straight on.
    float farthest = -1e9f;
    for (const Vector3& corner : Corners(slope)) farthest = std::max(farthest, corner.z);
    EXPECT_NEAR(farthest, model::kRampLength * 0.5f, 1e-3f);
    // The tilted box leans back, so its lower far corner reaches furthest and touches the ramp's
    // end, while the upper edge stops a little short of it.
    EXPECT_LT(high.z, farthest);
    EXPECT_NEAR(ramp.length, model::kRampLength, 1e-5f);
    EXPECT_GE(ramp.bounds.min.y, -0.01f);
    EXPECT_GE(ramp.bounds.min.z, -model::kRampLength * 0.5f - 0.01f);
    EXPECT_LE(ramp.bounds.max.z, model::kRampLength * 0.5f + 0.01f);
    EXPECT_LE(std::max(-ramp.bounds.min.x, ramp.bounds.max.x), model::kLaneWidth * 0.5f);
}

TEST_F(WorldModels, RailsRunUnderEveryLaneWithTheirTopsAtTheRunnersFeet) {
    for (const auto& [what, track] : {std::pair{"straight", model::StraightTrack()}, std::pair{"bridge", model::TrackBridge()}}) {
        SCOPED_TRACE(what);
        const ColliderBox& ground = Collider(track, "ColliderGround");
        EXPECT_EQ(ground.kind, ColliderKind::Ground);
        EXPECT_NEAR(Top(ground), 0.0f, 1e-5f);
        // The ground must reach under the outer side of a train in an outer lane, which is one
        // lane width plus half a train from the centre.
        EXPECT_GE(ground.size.x * 0.5f, model::kLaneWidth + model::kTrainWidth * 0.5f);
        EXPECT_NEAR(ground.size.z, model::kSegmentLength, 1e-4f);
        const engine::Mesh& mesh = *Renderers(track).front()->mesh;
        // Taken over a strip one gauge wider than the outer lane centres. That holds both rails of
        // those lanes, which lie half a gauge out, and leaves taller parts further out, such as
        // bridge sides, aside.
        float highestInLanes = -1e9f;
        for (const engine::Vertex& v : mesh.vertices)
            if (std::abs(v.position.x) < model::kLaneWidth + model::kRailGauge) highestInLanes = std::max(highestInLanes, v.position.y);
        EXPECT_NEAR(highestInLanes, 0.0f, 1e-4f) << "nothing in the lanes rises above the rails";
        for (float lane : {-model::kLaneWidth, 0.0f, model::kLaneWidth})
            for (float rail : {-0.5f, 0.5f}) {
                // Rails lie half a gauge either side of a lane centre, which makes six positions
                // over three lanes. Each needs a vertex at height 0 within 0.15 sideways, because
                // the rail head has a width of its own.
                const float x = lane + rail * model::kRailGauge;
                const bool found = std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [&](const engine::Vertex& v) {
                    return std::abs(v.position.x - x) < 0.15f && std::abs(v.position.y) < 1e-4f;
                });
                EXPECT_TRUE(found) << "no rail top at x = " << x;
            }
    }
}

TEST_F(WorldModels, TunnelsAndBridgesLeaveRoomForTrainsAndTheRunnerOnTheirRoofs) {
    // The furthest any train reaches sideways, when it stands in an outer lane. Walls and girders
    // have to keep their inner faces beyond this.
    const float outerTrainSide = model::kLaneWidth + model::kTrainWidth * 0.5f;
    const WorldModel tube = model::TunnelSection(30.0f);
    const WorldModel portal = model::TunnelEntrance();
    // Room for a runner standing upright on a train roof. A jump up there is not allowed for here,
    // unlike under the overpass below.
    EXPECT_GE(Bottom(Collider(tube, "ColliderCeiling")), model::kTrainHeight + model::kRunnerHeight);
    EXPECT_EQ(Collider(tube, "ColliderCeiling").kind, ColliderKind::Ceiling);
    for (const char* wall : {"ColliderWallLeft", "ColliderWallRight"})
        EXPECT_GE(std::abs(Collider(tube, wall).center.x) - Collider(tube, wall).size.x * 0.5f, outerTrainSide);
    // The portal's opening is the tube's.
    EXPECT_NEAR(Bottom(Collider(portal, "ColliderLintel")), Bottom(Collider(tube, "ColliderCeiling")), 1e-4f);
    for (const char* pier : {"ColliderPierLeft", "ColliderPierRight"}) {
        const ColliderBox& box = Collider(portal, pier);
        EXPECT_NEAR(std::abs(box.center.x) - box.size.x * 0.5f, model::kTunnelHalfWidth, 1e-4f);
    }
    EXPECT_NEAR(tube.length, 30.0f, 1e-5f);

    // A jump from a train roof clears the road bridge.
    const WorldModel overpass = model::Overpass();
    // Roof height, plus the 5 of a jump, plus the runner's own height: at the peak of a jump the
    // head must still pass under the deck.
    EXPECT_GE(Bottom(Collider(overpass, "ColliderDeck")), model::kTrainHeight + kJumpRise + model::kRunnerHeight);
    for (const char* abutment : {"ColliderAbutmentLeft", "ColliderAbutmentRight"}) {
        const ColliderBox& box = Collider(overpass, abutment);
        EXPECT_GE(std::abs(box.center.x) - box.size.x * 0.5f, model::kBedHalfWidth);
    }
    const WorldModel bridge = model::TrackBridge();
    for (const char* girder : {"ColliderGirderLeft", "ColliderGirderRight"}) {
        const ColliderBox& box = Collider(bridge, girder);
        EXPECT_GE(std::abs(box.center.x) - box.size.x * 0.5f, outerTrainSide);
    }
}

// Faces in one plane show whichever the renderer draws first, and that order follows where the
// meshes sit in memory: the portal's front must stand clear of the tube's end behind it.
TEST_F(WorldModels, ATunnelPortalStandsInFrontOfTheTubeItOpens) {
    // A small catalogue with a single tunnel takes the pieces through the real segment builder.
    // Where portal and tube stand relative to each other is decided there, so testing the two
    // models apart could not show it.
    auto load = TerrainCatalogueFromText(
        R"({"templates": [{"codeTerrain": "T", "lengthTerrain": 80, "obstacles": [
              {"kind": "tunnel", "lane": 0, "z": 0, "length": 56}]}], "scenes": [{"name": "s", "listTerrain": ["T"]}]})",
        "t.json");
    ASSERT_TRUE(load.catalogue) << load.error;
    engine::GameObject* track = engine::GameObject::Create("Track");
    engine::GameObject* segment = BuildTrackSegment(load.catalogue->templates.front(), *track);
    // The planes of the faces that look at the runner (their normal along -z), in track space.
    auto facingPlanes = [&](const char* model) {
        std::vector<float> planes;
        const engine::Transform* root = segment->transform().Find(model);
        EXPECT_TRUE(root) << model;
        // Returns an empty list after recording the failure. A fatal assertion cannot be used in a
        // function that returns a value, so the checks for emptiness after the calls are what stop
        // the test.
        if (!root) return planes;
        const auto* body = root->Find("Body")->gameObject().GetComponent<engine::MeshRenderer>();
        const engine::Mesh& mesh = *body->mesh;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            Vector3 p[3];
            // Portal and tube have separate roots, so their vertices can be compared only once
            // both are brought into the same space.
            for (int k = 0; k < 3; ++k) p[k] = body->transform().TransformPoint(mesh.vertices[mesh.indices[i + k]].position);
            // The normal comes from the order of the triangle's corners. Such a face is almost
            // square to z, so the depth of one corner stands for all three. A triangle without
            // area gives NaN here, fails the comparison and is skipped.
            if (glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0])).z < -0.99f) planes.push_back(p[0].z);
        }
        return planes;
    };
    const std::vector<float> portal = facingPlanes("TunnelEntrance"), tube = facingPlanes("TunnelSection");
    ASSERT_FALSE(portal.empty());
    ASSERT_FALSE(tube.empty());
    // Compares all pairs and stops at the first clash, since one shared plane can produce many.
    for (float t : tube)
        for (float p : portal) ASSERT_GT(std::abs(t - p), 0.01f) << "portal and tube both face the runner at z = " << t;
}

TEST_F(WorldModels, TrafficLightLightsOneLampAtATime) {
    const model::TrafficLight light = model::TrafficLightPost(Side::Right);
    const char* objects[] = {"LampRed", "LampYellow", "LampGreen"};
    const char* materials[] = {"Glow/TrafficRed", "Glow/TrafficYellow", "Glow/TrafficGreen"};
    // Starts above any lamp, so the first comparison passes and the later ones require each lamp
    // to sit lower than the one before it.
    float lastHeight = 1e9f;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(objects[i]);
        ASSERT_NE(light.lamps[i], nullptr);
        EXPECT_EQ(light.model.root->transform().Find(objects[i]), &light.lamps[i]->transform());
        EXPECT_EQ(light.lit[i]->name, materials[i]);
        const engine::Color glow = light.lit[i]->emission;
        EXPECT_GT(glow.r + glow.g + glow.b, 0.5f);
        const float height = light.lamps[i]->mesh->bounds().center().y;
        EXPECT_LT(height, lastHeight) << "red on top, green at the bottom";
        lastHeight = height;
    }
    EXPECT_GT(light.lit[0]->emission.r, light.lit[0]->emission.g);
    EXPECT_GT(light.lit[2]->emission.g, light.lit[2]->emission.r);
    const engine::Color dark = light.off->emission;
    // Exactly black, since even a faint glow would make a dark lamp look partly lit.
    EXPECT_EQ(dark.r + dark.g + dark.b, 0.0f);

    // Reports which lamps wear their own lit material, comparing the material objects themselves
    // and not their colours. A lamp that is not lit must wear the common dark material, so a lamp
    // showing another one's colour is caught too.
    const auto lit = [&] {
        std::vector<bool> on;
        for (int i = 0; i < 3; ++i) on.push_back(light.lamps[i]->material == light.lit[i]);
        for (int i = 0; i < 3; ++i)
            if (!on[i]) {
                EXPECT_EQ(light.lamps[i]->material, light.off);
            }
        return on;
    };
    // A new post shows red before anyone has called ShowTrafficLamp.
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    model::ShowTrafficLamp(light, model::TrafficLamp::Green);
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, true}));
    // Going from green to yellow also proves that the lamp lit before is switched off again.
    model::ShowTrafficLamp(light, model::TrafficLamp::Yellow);
    EXPECT_EQ(lit(), (std::vector<bool>{false, true, false}));
    // Every signal swaps between the same shared looks.
    EXPECT_EQ(model::TrafficLightPost(Side::Left).lit[0], light.lit[0]);
}

TEST_F(WorldModels, CityBlocksAreOneMeshEachOnTheirOwnSideOfTheTrack) {
    for (Side side : {Side::Left, Side::Right})
        for (std::uint32_t seed : {1u, 2u, 9u}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(side)) + " seed " + std::to_string(seed));
            const WorldModel block = model::CityBlock(side, model::kSegmentLength, seed);
            EXPECT_EQ(Renderers(block).size(), 1u);
            // Distance from the centre line to the block's nearest edge. The left block lies at
            // negative x, so its edge is the negated maximum, and one comparison covers both
            // sides.
            const float nearX = side == Side::Right ? block.bounds.min.x : -block.bounds.max.x;
            EXPECT_GE(nearX, model::kCityNearX - 1e-3f);
            // Parts of a block may overhang its segment by up to 2 units at either end.
            EXPECT_LE(std::max(-block.bounds.min.z, block.bounds.max.z), model::kSegmentLength * 0.5f + 2.0f);
            EXPECT_GT(block.bounds.size().y, 8.0f) << "some building rises above the street";
        }
    const auto mesh = [](std::uint32_t seed) { return Renderers(model::CityBlock(Side::Right, 40.0f, seed)).front()->mesh; };
    // Compares the mesh handles, not their contents: asking again with the same seed has to give
    // back the very same mesh rather than an equal one built anew.
    EXPECT_EQ(mesh(5), mesh(5));
    const auto& a = mesh(5)->vertices;
    const auto& b = mesh(6)->vertices;
    // Lengths are compared first, so equal does not read past the end of the shorter list.
    // Positions suffice to tell two layouts apart.
    const bool same = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& p, const auto& q) {
                          return p.position == q.position;
                      });
    EXPECT_FALSE(same) << "another seed lays out another block";
}

TEST_F(WorldModels, BackdropStandsBeyondTheFogFacingTheRunnerAndFadesAsOne) {
    const WorldModel backdrop = model::CityBackdrop();
    // Standing past the default end of the fog, the backdrop would vanish in it, so its material
    // must also have fog turned off, as checked further down.
    EXPECT_GT(backdrop.bounds.min.z, engine::RenderSettings{}.fogEndDistance);
    EXPECT_LT(backdrop.bounds.min.y, 0.0f) << "its foot hides below the horizon";
    const std::vector<engine::MeshRenderer*> renderers = Renderers(backdrop);
    // With a single renderer on a single blended material, changing one alpha value fades the
    // entire skyline evenly.
    ASSERT_EQ(renderers.size(), 1u);
    const engine::MaterialPtr& material = renderers.front()->material;
    EXPECT_EQ(material, model::CityBackdropMaterial());
    EXPECT_EQ(material->shader, engine::ShaderKind::Unlit);
    EXPECT_EQ(material->blend, engine::BlendMode::Alpha);
    EXPECT_GE(material->renderQueue, 3000);
    EXPECT_FALSE(material->fog);
    const auto& vertices = renderers.front()->mesh->vertices;
    EXPECT_TRUE(std::all_of(vertices.begin(), vertices.end(), [](const engine::Vertex& v) { return v.normal.z < -0.99f; }));
}

TEST_F(WorldModels, BlobShadowIsAFlatDarkDiscWithASoftRim) {
    engine::GameObject* shadow = model::BlobShadow();
    EXPECT_FALSE(shadow->activeSelf());
    auto* renderer = shadow->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material->shader, engine::ShaderKind::Shadow);
    // Starting values that fail the checks below by themselves: with no vertex at the centre or on
    // the rim, centre would stay 0 and rim would stay 1.
    float centre = 0.0f, rim = 1.0f, widest = 0.0f;
    bool flatDarkAndUp = true;
    for (const engine::Vertex& v : renderer->mesh->vertices) {
        // Once false the flag stays false, so a single raised, tilted or bright vertex anywhere
        // spoils it.
        flatDarkAndUp &= v.position.y == 0.0f && v.normal.y > 0.99f && v.color.r + v.color.g + v.color.b < 0.5f;
        // Distance from the middle, measured in the ground plane. Below 1e-4 it is the centre
        // vertex, and within 1e-3 of the full radius it belongs to the rim.
        const float r = glm::length(glm::vec2(v.position.x, v.position.z));
        widest = std::max(widest, r);
        if (r < 1e-4f) centre = v.color.a;
        if (r > model::kBlobShadowRadius - 1e-3f) rim = std::min(rim, v.color.a);
    }
    EXPECT_TRUE(flatDarkAndUp);
    EXPECT_NEAR(widest, model::kBlobShadowRadius, 1e-4f);
    EXPECT_GT(centre, 0.3f);
    EXPECT_EQ(rim, 0.0f);
}

TEST_F(WorldModels, SkyDomeIsSeenFromInsideAndFadesFromAPaleHorizonToADeepZenith) {
    engine::GameObject* dome = model::SkyDome();
    auto* renderer = dome->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material, model::SkyMaterial());
    EXPECT_EQ(renderer->material->shader, engine::ShaderKind::Sky);
    EXPECT_TRUE(renderer->material->HasFloat("_Rotation"));

    const engine::Mesh& mesh = *renderer->mesh;
    EXPECT_LE(mesh.triangleCount(), 2000u);
    const float farClip = engine::Camera{}.farClip;
    std::size_t cloudVertices = 0, outwardDome = 0;
    float farthest = 0.0f;
    for (const engine::Vertex& v : mesh.vertices) {
        const float distance = glm::length(v.position);
        farthest = std::max(farthest, distance);
        // Dome and clouds share one mesh and are told apart by distance: closer than 97 percent of
        // the sky's radius is cloud, the rest is dome.
        if (distance < model::kSkyRadius * 0.97f)
            ++cloudVertices;
        else if (glm::dot(v.normal, v.position) >= 0.0f)
            ++outwardDome;
    }
    // Anything beyond the camera's default far plane would be cut off, leaving holes in the sky.
    EXPECT_LT(farthest, farClip);
    EXPECT_EQ(outwardDome, 0u) << "dome faces point inwards";
    EXPECT_GT(cloudVertices, 0u);

    // Begins far above any real difference so that the first sample passes. After that red minus
    // blue must drop strictly at every step of 0.05, which rules out flat bands as well as
    // reversals.
    float warmth = 1e9f;  // red over blue: falls all the way up
    for (float s = 0.0f; s <= 1.0f; s += 0.05f) {
        const engine::Color c = model::SkyColor(s);
        EXPECT_LT(c.r - c.b, warmth) << "at " << s;
        warmth = c.r - c.b;
    }
    const engine::Color horizon = model::SkyColor(0.0f), zenith = model::SkyColor(1.0f);
    EXPECT_GT(horizon.r, horizon.b);
    EXPECT_GT(zenith.b, zenith.r);
    EXPECT_LT(zenith.r + zenith.g + zenith.b, horizon.r + horizon.g + horizon.b);
    // Heights below the horizon are treated as 0, so the lower part of the dome keeps the
    // horizon's colour.
    EXPECT_EQ(model::SkyColor(-0.3f), horizon);
}
