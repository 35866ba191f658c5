// What the render system decides to draw, in which order, and how particles live: checked
// through the null backend and a backend that writes down what it is asked to do.
#include "tests/engine/RenderTestScene.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Culling.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldBend.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::Vector3;
using rendertest::AddCamera;
using rendertest::AddRenderer;
using rendertest::BoxMesh;

// Turns what the renderer asks for into a list of strings, so a test can compare a whole frame
// with an expected list. Material switches, meshes and quad batches are written down; the target,
// the UI and the end of the frame leave no trace.
class RecordingBackend final : public engine::RenderBackend {
public:
    // Keeps a reference to the caller's list, so the list has to be declared before the renderer
    // that owns this backend and so be destroyed after it.
    explicit RecordingBackend(std::vector<std::string>& log) : log_(log) {}
    void SetTarget(const engine::RenderTarget&) override {}
    // Clearing here means the list holds the last frame alone, however many ticks ran before it.
    void BeginFrame(const engine::FrameSetup&) override { log_.clear(); }
    // One entry per call, so the list also shows how well draws were grouped: two meshes sharing
    // one set-up give one material line followed by two mesh names.
    void SetMaterial(const engine::Material& m) override { log_.push_back("material " + m.name); }
    void DrawMesh(const engine::MeshPtr& mesh, const glm::mat4&) override { log_.push_back(mesh->name); }
    void DrawQuads(const engine::Vertex*, std::size_t count) override {
        log_.push_back(std::to_string(count) + " quads");
    }
    void DrawUi(const engine::UiVertex*, const engine::UiBatch*, std::size_t) override {}
    void EndFrame() override {}
    bool ReadPixels(engine::Texture&) override { return false; }

private:
    std::vector<std::string>& log_;
};

// An engine, a renderer on the null backend and a camera at the origin. The order of the members
// matters: the renderer is built from the engine and must be destroyed before it, and the camera
// is created in an engine that already has its renderer.
class RenderSystemTest : public ::testing::Test {
protected:
    // One tick both advances the simulation and draws, so the renderer's stats can be read as soon
    // as this returns.
    void Frame() { engine.Tick(1.0f / 60.0f); }

    engine::Engine engine;
    engine::RenderSystem renderer{engine, std::make_unique<engine::NullRenderBackend>()};
    // The engine owns the camera's object. A test that destroys that object must not use this
    // pointer afterwards.
    engine::Camera* camera = AddCamera(engine, Vector3(0.0f));
};

TEST_F(RenderSystemTest, DrawsOnlyWhatTheCameraMaySee) {
    // One bend component serves all the cases; each case overwrites both of its values, so no bend
    // is carried over to the next.
    auto* bend = engine.CreateGameObject("Bend")->AddComponent<engine::WorldBend>();
    auto bent = engine::MakeMaterial("bent");
    auto straight = engine::MakeMaterial("straight");
    // Opts this material out of the bend. The last case repeats the place and bend of "bent into
    // view" with this material and expects no draw, so culling has to look at the material and not
    // just at the world's bend.
    straight->bend = false;
    // A portrait view: at 60 units ahead it reaches about 21 units to either side, 35 up and down.
    const struct {
        const char* what;
        // At 60 units the view ends about 21 units to the side, so a box at x = -30 is some 9
        // units outside it. An xBend of 4 has to carry it back in, and a yBend of 20 has to drop a
        // centred box out through the bottom.
        Vector3 position;
        float xBend, yBend;
        bool straightMaterial;
        int draws;
    } cases[] = {
        {"ahead", {0, 0, 10}, 0, 0, false, 1},
        {"behind the camera", {0, 0, -10}, 0, 0, false, 0},
        {"far to the left", {-30, 0, 60}, 0, 0, false, 0},
        {"beyond the far plane", {0, 0, 500}, 0, 0, false, 0},
        {"bent into view", {-30, 0, 60}, 4.0f, 0, false, 1},
        {"bent below the view", {0, 0, 60}, 0, 20.0f, false, 0},
        {"straight while the world bends", {-30, 0, 60}, 4.0f, 0, true, 0},
    };
    for (const auto& c : cases) {
        bend->xBend = c.xBend;
        bend->yBend = c.yBend;
        engine::MeshRenderer* r = AddRenderer(engine, c.position, BoxMesh(), c.straightMaterial ? straight : bent);
        Frame();
        EXPECT_EQ(renderer.stats().drawCalls, c.draws) << c.what;
        // Each renderer must land in exactly one of the two counts. With one renderer in the scene
        // the sum is 1 whether or not it is drawn.
        EXPECT_EQ(renderer.stats().visibleRenderers + renderer.stats().culledRenderers, 1) << c.what;
        // Removed at once and not at the end of a frame, so that the next case again starts with a
        // single renderer.
        engine.DestroyImmediate(&r->gameObject());
    }
}

// All five objects stand in plain view 10 units ahead, and each of the first four lacks one thing
// needed for drawing: an enabled component, an active object, geometry, or a material. A draw too
// many therefore means that one of these checks is gone.
TEST_F(RenderSystemTest, SkipsDisabledRenderersInactiveObjectsAndEmptyMeshes) {
    auto material = engine::MakeMaterial("m");
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), material)->SetEnabled(false);
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), material)->gameObject().SetActive(false);
    AddRenderer(engine, {0, 0, 10}, std::make_shared<engine::Mesh>(), material);
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), nullptr);
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), material);
    Frame();
    EXPECT_EQ(renderer.stats().drawCalls, 1);
    // Twelve triangles are the six faces of one box, two each, which shows that the one draw was
    // the complete box and not the empty mesh.
    EXPECT_EQ(renderer.stats().triangles, 12u);
}

TEST_F(RenderSystemTest, NoCameraDrawsNothing) {
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), engine::MakeMaterial("m"));
    // The box would be drawn if there were a camera, so zero draws can only come from the missing
    // camera. The frame must also get through without one.
    engine.DestroyImmediate(&camera->gameObject());
    Frame();
    EXPECT_EQ(renderer.stats().drawCalls, 0);
}

TEST_F(RenderSystemTest, AFrameTheBackendDoesNotWantIsNeitherCulledNorCounted) {
    auto material = engine::MakeMaterial("m");
    AddRenderer(engine, {0, 0, 10}, BoxMesh(), material);
    AddRenderer(engine, {0, 0, -10}, BoxMesh(), material);  // behind the camera
    // The cast holds because the fixture builds its renderer with a NullRenderBackend.
    auto& counter = static_cast<engine::NullRenderBackend&>(renderer.backend());
    // Switched back and forth: a wanted frame after unwanted ones counts as if none were skipped.
    for (const bool counting : {false, true, false, true}) {
        counter.SetCounting(counting);
        Frame();
        // One box is in front of the camera and one behind it, so a counted frame has one visible,
        // one culled and one drawn. In an unwanted frame all three are 0, the culled count too,
        // since the culling itself is skipped.
        const int expected = counting ? 1 : 0;
        EXPECT_EQ(renderer.stats().visibleRenderers, expected) << counting;
        EXPECT_EQ(renderer.stats().culledRenderers, expected) << counting;
        EXPECT_EQ(renderer.stats().drawCalls, expected) << counting;
    }
}

// Each case draws a frame (so world boxes are kept), changes something and draws again.
TEST_F(RenderSystemTest, CullingFollowsWhatMovedOrChangedSinceTheLastFrame) {
    auto material = engine::MakeMaterial("m");
    const struct {
        const char* what;
        Vector3 start;  // of the renderer, under a carrier at the origin
        // Gets the renderer, the carrier it hangs under and a second object 80 units to the side,
        // so a case can change the renderer itself, something above it, or which parent it has.
        std::function<void(engine::MeshRenderer&, engine::GameObject& carrier, engine::GameObject& aside)> change;
        int drawsBefore, drawsAfter;
    } cases[] = {
        {"moved behind the camera", {0, 0, 10}, [](auto& r, auto&, auto&) { r.transform().localPosition.z = -10; }, 1, 0},
        {"moved into view", {0, 0, -10}, [](auto& r, auto&, auto&) { r.transform().localPosition = {0, 0, 10}; }, 0, 1},
        {"its carrier moved aside", {0, 0, 10}, [](auto&, auto& c, auto&) { c.transform().localPosition.x = 80; }, 1, 0},
        {"its carrier turned round", {0, 0, 10},
         [](auto&, auto& c, auto&) { c.transform().localRotation = engine::Euler(0, 180, 0); }, 1, 0},
        {"grown into view", {3, 0, 3}, [](auto& r, auto&, auto&) { r.transform().localScale = Vector3(10.0f); }, 0, 1},
        {"moved to a carrier out of view", {0, 0, 10},
         [](auto& r, auto&, auto& a) { r.transform().SetParent(&a.transform(), false); }, 1, 0},
        {"its mesh edited to reach into view", {30, 0, 10},
         [](auto& r, auto&, auto&) {
             // Scales the vertices in place, so the renderer still holds the same mesh object and
             // only MarkChanged announces the edit. The next case swaps the mesh pointer instead
             // and needs no such call.
             for (engine::Vertex& v : r.mesh->vertices) v.position *= 40.0f;
             r.mesh->MarkChanged();
         },
         0, 1},
        {"its mesh swapped for a larger one", {30, 0, 10},
         [](auto& r, auto&, auto&) { r.mesh = BoxMesh(Vector3(40.0f)); }, 0, 1},
    };
    for (const auto& c : cases) {
        engine::GameObject* carrier = engine.CreateGameObject("Carrier");
        engine::GameObject* aside = engine.CreateGameObject("Aside");
        aside->transform().localPosition = {80, 0, 0};
        engine::MeshRenderer* r = AddRenderer(engine, c.start, BoxMesh(), material);
        // False keeps the local position as it is. With the carrier at the origin the renderer
        // stays at the start position of its case.
        r->transform().SetParent(&carrier->transform(), false);
        // This first frame is needed: it fills in the kept world boxes, which the change below
        // must then make out of date. Without it the second frame would compute everything afresh
        // and prove nothing.
        Frame();
        EXPECT_EQ(renderer.stats().drawCalls, c.drawsBefore) << c.what;
        c.change(*r, *carrier, *aside);
        Frame();
        EXPECT_EQ(renderer.stats().drawCalls, c.drawsAfter) << c.what;
        // Both parents are destroyed because the renderer may hang under either: one case moves it
        // from the carrier to the other object. A renderer left over would add to the draw counts
        // of the next case.
        engine.DestroyImmediate(carrier);
        engine.DestroyImmediate(aside);
    }
}

// The camera, the sun and the world bend the renderer picks, as their objects and
// components come and go.
TEST(SceneViewLookupTest, PickTheFirstEnabledPreferringTheTaggedCamera) {
    engine::Engine engine;
    // Puts a light, a bend and a camera on one object and returns the camera. The camera then
    // stands for the whole object, and the table below can name the expected light and bend
    // through it.
    auto add = [&](const char* name, bool tagged) {
        engine::GameObject* o = engine.CreateGameObject(name);
        if (tagged) o->tag = "MainCamera";
        o->AddComponent<engine::Light>();
        o->AddComponent<engine::WorldBend>();
        return o->AddComponent<engine::Camera>();
    };
    engine::Camera* first = add("First", false);
    engine::Camera* second = add("Second", false);
    engine::Camera* tagged = add("Tagged", true);
    engine::Camera* tagged2 = add("Tagged2", true);
    // The cases build on each other: every change starts from the state the earlier ones left, so
    // they cannot be reordered or removed singly. The light and bend ignore the tag, which is why
    // they stay with the first object while the main camera moves between the tagged ones.
    const struct {
        const char* what;
        std::function<void()> change;
        engine::Camera* main;
        engine::Camera* lit;  // the one whose object has the current light and bend
    } cases[] = {
        {"all there", [] {}, tagged, first},
        {"the tagged one disabled", [&] { tagged->SetEnabled(false); }, tagged2, first},
        {"the other tagged one inactive", [&] { tagged2->gameObject().SetActive(false); }, first, first},
        {"the first camera disabled", [&] { first->SetEnabled(false); }, second, first},
        {"the tagged one back", [&] { tagged->SetEnabled(true); }, tagged, first},
        {"the first camera back, its light and bend disabled",
         [&] {
             first->SetEnabled(true);
             first->GetComponent<engine::Light>()->SetEnabled(false);
             first->GetComponent<engine::WorldBend>()->SetEnabled(false);
         },
         tagged, second},
        {"the second one destroyed", [&] { engine.DestroyImmediate(&second->gameObject()); }, tagged, tagged},
        {"the tagged one destroyed at the end of the frame",
         [&] {
             // Destroy only takes effect at the end of a frame, so a tick has to follow before the
             // lookups are checked. By now the first object's light and bend are off, the second
             // object is gone and the other tagged one is inactive, which leaves no light or bend
             // at all.
             engine::Destroy(&tagged->gameObject());
             engine.Tick(0.01f);
         },
         first, nullptr},
    };
    for (const auto& c : cases) {
        c.change();
        EXPECT_EQ(engine::Camera::main(), c.main) << c.what;
        // The expected object is still alive in each case that names one, so its components can be
        // looked up after the change.
        engine::Light* sun = c.lit ? c.lit->GetComponent<engine::Light>() : nullptr;
        engine::WorldBend* bend = c.lit ? c.lit->GetComponent<engine::WorldBend>() : nullptr;
        EXPECT_EQ(engine::Light::sun(), sun) << c.what;
        EXPECT_EQ(engine::WorldBend::Current(), bend) << c.what;
    }
}

// Opaque things nearest first whatever their material, so that what they hide fails the
// depth test before it is shaded; equally far ones grouped by material and mesh.
TEST(RenderSystemOrderTest, OpaqueNearestFirstThenSkyThenTransparentBackToFront) {
    std::vector<std::string> log;
    engine::Engine engine;
    engine::RenderSystem renderer(engine, std::make_unique<RecordingBackend>(log));
    AddCamera(engine, Vector3(0.0f));
    auto a = engine::MakeMaterial("a");
    auto b = engine::MakeMaterial("b");
    auto late = engine::MakeMaterial("late");
    // Nearest of the solid boxes at 3 units, yet expected after all those with the default queue:
    // the queue is compared before the distance.
    late->renderQueue = 2400;
    auto sky = engine::MakeMaterial("sky", engine::ShaderKind::Sky);
    auto glass = engine::MakeMaterial("glass");
    glass->blend = engine::BlendMode::Alpha;
    glass->renderQueue = 3000;
    auto overlay = engine::MakeMaterial("overlay", engine::ShaderKind::Unlit);
    overlay->blend = engine::BlendMode::Additive;
    // As near as the nearest glass, but in a later queue, so it comes after all the glass even
    // though distance alone could not separate the two.
    overlay->renderQueue = 3100;
    auto mesh = [](const char* name) { return engine::MeshBuilder().Box(Vector3(0.0f), Vector3(1.0f), {}).Build(name); };
    // The declarators run from left to right, so m1 is made before m2. Their renderers are added
    // the other way round below, which shows that the tie is settled by when the meshes were made
    // and not by when the renderers were added.
    auto m1 = mesh("m1"), m2 = mesh("m2");

    AddRenderer(engine, {0, 0, 5}, mesh("overlay-near"), overlay);
    AddRenderer(engine, {0, 0, 5}, mesh("glass-near"), glass);
    AddRenderer(engine, {0, 0, 3}, mesh("late-near"), late);
    AddRenderer(engine, {0, 0, 30}, mesh("b-far"), b);
    AddRenderer(engine, {0, 0, 10}, m2, a);
    AddRenderer(engine, {0, 0, 40}, mesh("glass-far"), glass);
    AddRenderer(engine, {0, 0, 20}, mesh("a-middle"), a);
    AddRenderer(engine, {0, 0, 10}, m1, a);
    AddRenderer(engine, {0, 0, 8}, mesh("b-near"), b);
    // The dome is centred on the camera, so by distance it would come first. It has to follow the
    // opaque draws all the same.
    AddRenderer(engine, {0, 0, 0}, mesh("dome"), sky);
    AddRenderer(engine, {0, 0, 20}, mesh("glass-middle"), glass);
    engine.Tick(1.0f / 60.0f);

    // Material b is set up twice, at 8 and at 30 units, because distance outranks grouping.
    // Material a is set up once for three meshes, since nothing comes between 10 and 20 units.
    const std::vector<std::string> expected = {
        "material b",   "b-near",
        "material a",   "m1", "m2",  // equally far: one set-up, meshes in the order they were made
        "a-middle",
        "material b",   "b-far",
        "material late", "late-near",  // a later queue after the whole earlier one
        "material sky", "dome",  // after the opaque world it lies behind
        "material glass", "glass-far", "glass-middle", "glass-near",
        "material overlay", "overlay-near"};
    EXPECT_EQ(log, expected);
}

// Draws alike in queue, material and depth go in the order they were made, whichever of their
// meshes lies lower in memory (a coplanar pair once striped as allocations moved) and however
// many there are to sort.
TEST(RenderSystemOrderTest, DrawsAlikeGoInTheOrderTheyWereMadeWhateverTheirAddresses) {
    auto solid = engine::MakeMaterial("solid");
    auto glass = engine::MakeMaterial("glass");
    glass->blend = engine::BlendMode::Alpha;
    glass->renderQueue = 3000;
    const struct {
        const char* what;
        engine::MaterialPtr material;
        // Two draws and forty are both tried because library sorts commonly handle short ranges
        // differently from long ones, so a tie that holds for two may come out otherwise for many.
        int draws;
        bool madeLowInMemoryFirst;
    } cases[] = {
        {"two opaque meshes, the first made lower in memory", solid, 2, true},
        {"two opaque meshes, the first made higher in memory", solid, 2, false},
        {"forty transparent panes", glass, 40, true},
        {"forty transparent panes, made from the top of memory down", glass, 40, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        engine::Engine engine;
        engine::RenderSystem renderer(engine, std::make_unique<RecordingBackend>(log));
        AddCamera(engine, Vector3(0.0f));
        // The meshes share one block, so that the case chooses which address is lower.
        const auto block = std::make_shared<std::vector<std::optional<engine::Mesh>>>(c.draws);
        // All draws of a case share one material, so a single set-up is expected however many
        // meshes follow.
        std::vector<std::string> expected = {"material " + c.material->name};
        for (int i = 0; i < c.draws; ++i) {
            // The block has its full size from the start, so addresses stay put and slots can be
            // filled in either direction. With forty draws made from the top down, mesh 0 goes to
            // slot 39 and mesh 39 to slot 0.
            const std::size_t slot = static_cast<std::size_t>(c.madeLowInMemoryFirst ? i : c.draws - 1 - i);
            const std::string name = "made " + std::to_string(i);
            (*block)[slot].emplace(*BoxMesh());
            (*block)[slot]->name = name;
            // The pointer refers to one slot but shares ownership of the whole block, so the block
            // lives as long as any renderer still holds one of its meshes.
            AddRenderer(engine, {0, 0, 10}, engine::MeshPtr(block, &*(*block)[slot]), c.material);
            expected.push_back(name);
        }
        engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(log, expected) << c.what;
    }
}

TEST(RenderCullingTest, BentBoundsHoldEveryBentPointOfTheBox) {
    // A fixed seed gives the same points on every run, so a failure can be repeated.
    engine::Random::InitState(7);
    const engine::Bounds box{{-3, 0, 30}, {5, 4, 42}};
    engine::FrameSetup frame;
    frame.cameraPosition = {1, 2, -4};
    const Vector3 forward = glm::normalize(Vector3(0.3f, -0.2f, 1.0f));
    // The frame wants the view direction flattened onto the ground and its right-hand side:
    // straight ahead (0, 0, 1) gives (1, 0, 0). Apply below gets the unflattened direction, and
    // both must still describe the same bend.
    frame.bendForward = glm::normalize(Vector3(forward.x, 0, forward.z));
    frame.bendRight = {frame.bendForward.z, 0, -frame.bendForward.x};
    const float settings[][4] = {{2, 1, 0, 0}, {-3, -2, 35, 10}, {1, 4, 50, 50}};
    for (const auto& s : settings) {
        frame.xBend = s[0], frame.yBend = s[1], frame.xBias = s[2], frame.yBias = s[3];
        const engine::Bounds reach = engine::BendBounds(box, frame);
        for (int i = 0; i < 500; ++i) {
            const Vector3 p(engine::Random::Range(box.min.x, box.max.x), engine::Random::Range(box.min.y, box.max.y),
                            engine::Random::Range(box.min.z, box.max.z));
            const Vector3 q = engine::WorldBend::Apply(p, frame.cameraPosition, forward, s[0], s[1], s[2], s[3]);
            // Only containment is asked for. Bounds somewhat too large merely draw a little more,
            // while a point outside them would let culling drop something that is in view.
            ASSERT_TRUE(glm::all(glm::lessThanEqual(reach.min, q)) && glm::all(glm::lessThanEqual(q, reach.max)))
                << "bend " << s[0] << ", " << s[1] << ": a point leaves the bounds";
        }
    }
}

// Adds particle helpers to the render fixture, so that the same frames which move the particles
// also draw them and count them in the stats.
class ParticleTest : public RenderSystemTest {
protected:
    engine::ParticleSystem* MakeSystem() {
        auto* system = engine.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
        system->transform().localPosition = Vector3(0, 0, 10);
        // With no steady rate and a lifetime of one second, a test sees just the particles it asks
        // for. The emitter stands 10 units ahead, in view of the camera.
        system->rateOverTime = 0.0f;
        system->startLifetime = 1.0f;
        return system;
    }
    void Seconds(float seconds) {
        // Adding a half rounds to the nearest frame. Without it a product such as 0.6 * 60 that
        // lands just below 36 would be cut to 35.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Frame();
    }
};

TEST_F(ParticleTest, EmitsABurstAndAtItsRateWhilePlayingThenLetsParticlesDie) {
    auto* system = MakeSystem();
    system->burstCount = 5;
    system->rateOverTime = 30.0f;
    system->duration = 0.5f;
    EXPECT_FALSE(system->isPlaying());
    system->Play();
    Frame();
    EXPECT_EQ(system->aliveCount(), 5);  // the burst; the rate has not yet added a whole particle
    Seconds(0.5f);
    EXPECT_FALSE(system->isPlaying());
    // Half a second at 30 per second adds 15 to the burst of 5, and one either way is allowed for
    // the step at which emission ends. None has died yet, as the oldest is about 0.52 seconds old.
    EXPECT_NEAR(system->aliveCount(), 5 + 15, 1);
    EXPECT_EQ(renderer.stats().particles, system->aliveCount());
    // The last particles appear at about 0.5 seconds and live for one, so at about 1.52 seconds
    // all are gone.
    Seconds(1.0f);
    EXPECT_EQ(system->aliveCount(), 0);
    EXPECT_EQ(system->playCount(), 1);
}

TEST_F(ParticleTest, PoolCapsTheCountAndLoopingBurstsEveryCycle) {
    auto* system = MakeSystem();
    system->loop = true;
    system->duration = 0.25f;
    system->burstCount = 4;
    system->startLifetime = 10.0f;
    system->maxParticles = 10;
    system->Play();
    Seconds(0.6f);  // cycles at 0, 0.25 and 0.5 s
    // Three bursts of 4 would make 12, so the pool's limit of 10 is what holds the count. The
    // lifetime of ten seconds keeps deaths from hiding this.
    EXPECT_EQ(system->aliveCount(), 10);
    EXPECT_TRUE(system->isPlaying());
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    Seconds(0.2f);
    EXPECT_EQ(system->aliveCount(), 10) << "stopping ends emission, not the particles";
}

TEST_F(ParticleTest, ParticlesMoveFallAndChangeOverTheirLife) {
    auto* system = MakeSystem();
    system->burstCount = 20;
    system->startSpeed = 4.0f;
    // Without random speed or spread all twenty particles follow the same path, so looking at the
    // first one is enough.
    system->speedRandomness = 0.0f;
    system->coneAngle = 0.0f;  // straight up
    system->gravityModifier = 1.0f;
    system->startSize = 1.0f;
    system->endSize = 3.0f;
    system->startColor = {1, 0, 0, 1};
    system->endColor = {0, 0, 1, 0};
    system->Play();
    Seconds(0.5f);
    ASSERT_EQ(system->aliveCount(), 20);
    const engine::ParticleSystem::Particle& p = system->particle(0);
    const float t = p.age;
    // After half a second this is about 2 - 1.23 = 0.77 units up. The tolerance leaves room for
    // the small error of moving in steps of a sixtieth of a second.
    EXPECT_NEAR(p.position.y, 4.0f * t - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-4f);
    // The lifetime is one second, so the age is also the share of life passed: at 0.5 the size is
    // halfway from 1 to 3, at 2, and blue is at 0.5.
    EXPECT_NEAR(system->Size(p), 1.0f + 2.0f * t, 1e-4f);
    EXPECT_NEAR(system->ColorOf(p).b, t, 1e-4f);
}

TEST_F(ParticleTest, TimeScaleZeroFreezesParticles) {
    auto* system = MakeSystem();
    system->burstCount = 3;
    system->startSpeed = 2.0f;
    system->Play();
    Frame();
    const Vector3 before = system->particle(0).position;
    engine::Time::SetTimeScale(0.0f);
    Seconds(0.5f);
    // The time scale is shared by the whole process, so it has to be put back or later tests would
    // run with time standing still.
    engine::Time::SetTimeScale(1.0f);
    // Compared exactly: with time stopped the particles may not drift even by a rounding error,
    // though thirty frames were drawn.
    EXPECT_EQ(system->particle(0).position, before);
    EXPECT_EQ(system->aliveCount(), 3);
}

}  // namespace
