/*
 * Assembles a small run from plain blocks so the runner's rules can be played without the streamed
 * track. BuildRunnerTestScene hangs the railway and obstacles under one Track object, and
 * TestTrackMover moves that object past the runner. TestRunStart resets the shared state in
 * Modules and switches it to play, which is what sets the track moving. RunnerSwipeInput turns
 * keys and touches into runner commands, and once the state is over the mover slides the track
 * back.
 */
#include "game/content/RunnerTestScene.h"

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/content/GameLayers.h"
#include "game/content/RunnerFactory.h"
#include "game/content/WorldDressing.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/models/ModelKit.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/runner/CameraController.h"
#include "game/core/CoreInstaller.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunnerInstaller.h"
#include "game/runner/TimerPanels.h"
#include "game/track/WorldLookInstaller.h"
#include "game/track/BarrierInformation.h"

void TestTrackMover::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect) return;
    // The track travels towards negative z. At speed 30 with both multipliers at 1, one second of
    // fixed steps brings an obstacle 30 units nearer.
    engine::Vector3 p = transform().localPosition;
    p.z -= speed * Modules::speedGame * Modules::speedAddMoreUse * engine::Time::fixedDeltaTime();
    transform().localPosition = p;
}

void TestTrackMover::LateUpdate() {
    if (Modules::statusGame != StatusGame::over || Modules::runGameOverEffect) return;
    engine::Vector3 p = transform().localPosition;
    // The shared flag marks the first frame of the slide, when the starting z is stored. It has to
    // be false again before the next crash, or the slide would be measured from the old place.
    if (!Modules::getPointFirst) {
        Modules::getPointFirst = true;
        pointFirst_ = p.z;
    }
    p.z += speedEffect;
    transform().localPosition = p;
    // The comparison is strict: with the defaults, twelve steps of 0.25 make exactly 3.0 and do
    // not end the slide, so the thirteenth does, at 3.25 (rounding aside). The flag then makes the
    // next LateUpdate return early.
    if (p.z > pointFirst_ + distanEffect) Modules::runGameOverEffect = true;
}

void RunnerSwipeInput::Update() {
    const engine::Input& input = engine::Input::Current();
    GiveKeyCommands(input);
    const engine::Vector2 screen{engine::Input::kReferenceWidth, engine::Input::kReferenceHeight};
    for (const engine::Touch& touch : input.touchEvents()) {
        // The recogniser reads y upwards, as the interface hands points on.
        const engine::Vector2 point{touch.screenPosition.x, screen.y - touch.screenPosition.y};
        switch (touch.phase) {
        case engine::TouchPhase::Began: GiveRunnerCommand(gestures_.Press(touch.fingerId, point, screen, engine::Time::time())); break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: GiveRunnerCommand(gestures_.Hold(touch.fingerId, point, screen)); break;
        // A cancelled touch is released like a lifted finger, so the recogniser is told that this
        // finger's gesture has ended.
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled: GiveRunnerCommand(gestures_.Release(touch.fingerId, point, screen)); break;
        }
    }
}

void TestRunStart::Start() {
    // The run ends with the game's own saves, so it starts from what the store holds.
    Modules::LoadDataSave();
    // The reset follows the load, and play is set after both, so the mover stays still until the
    // state is ready. The hero restarts last, already in the play state.
    Modules::ResetGame();
    TimerPanels::PutAway();
    Modules::gameGuide = "NO";
    Modules::SetStatusGame(StatusGame::play);
    if (HeroController* hero = OnMainCharacter<HeroController>()) hero->ReStart();
}

namespace {

// A unit block, drawn in the colour of what it stands for.
engine::MeshPtr BlockMesh(const engine::Color& color) {
    return engine::MeshBuilder().Box({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, color, 0.04f).Build("TestBlock");
}

}  // namespace

engine::GameObject* AddTestBlock(engine::GameObject* track, const char* name, const engine::Vector3& center,
                                 const engine::Vector3& size, const char* layer) {
    engine::GameObject* block = model::Node(name, track, center);
    block->layer = engine::Layers::NameToLayer(layer);
    // Mesh and collider get no size of their own here; the scale alone stretches them to the
    // wanted block.
    block->transform().localScale = size;
    block->AddComponent<engine::BoxCollider>();
    // Both meshes are built on the first call and shared by later blocks, which differ by scale.
    static const engine::MeshPtr terrain = BlockMesh(model::palette::kGravel);
    static const engine::MeshPtr obstacle = BlockMesh(model::palette::kOrange);
    auto* renderer = block->AddComponent<engine::MeshRenderer>();
    // The string_view compares the text of the layer name; comparing the bare pointers would not.
    // Any layer other than KVL-Terrain gets the obstacle colour.
    renderer->mesh = std::string_view(layer) == "KVL-Terrain" ? terrain : obstacle;
    renderer->material = model::LitMaterial();
    return block;
}

BarrierInformation* AddTestObstacle(engine::GameObject* track, const char* name, const engine::Vector3& center,
                                    const engine::Vector3& size) {
    engine::GameObject* block = AddTestBlock(track, name, center, size, "KVL-Barrier");
    return block->AddComponent<BarrierInformation>();
}

void BuildRunnerTestScene(engine::Engine& engine) {
    // The layers are named before any block is made, because AddTestBlock looks its layer up by
    // name.
    RegisterGameLayers();
    engine::GameObject* camera = engine.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    engine::GameObject* track = engine.CreateGameObject("Track");
    track->AddComponent<TestTrackMover>();
    WorldDressing world = BuildWorldDressing(engine, {20, true});
    // Under the track object the railway moves together with the obstacles, so their distances to
    // each other hold during the run.
    world.railway->transform().SetParent(&track->transform(), false);
    InstallWorldLook(world.look, camera);
    // The railway's own bed carries the runner to z 600; beyond it there is nothing to stand on.
    // A barrier in the right lane.
    AddTestObstacle(track, "BarrierRight", {5.0f, 2.0f, 80.0f}, {4.0f, 4.0f, 2.0f})->typeFalling = TypeFalling::front;
    // A wagon to run onto in the middle lane, reached by a ramp.
    BarrierInformation* ramp = AddTestObstacle(track, "Ramp", {0.0f, 1.5f, 150.0f}, {4.0f, 1.0f, 16.0f});
    // Tilted by 20 degrees, the 16 long ramp covers about z 142 to 158, and the wagon's front face
    // stands at 178 - 20 = 158. Moving one means moving the other.
    ramp->typeBarrier = TypeBarrier::neverFall;
    ramp->neverDestroy = true;
    ramp->gameObject().transform().SetLocalEulerAngles({-20.0f, 0.0f, 0.0f});
    BarrierInformation* wagon = AddTestObstacle(track, "Wagon", {0.0f, 3.0f, 178.0f}, {4.0f, 6.0f, 40.0f});
    wagon->typeBarrier = TypeBarrier::neverFall;
    // A wall along the left lane.
    AddTestObstacle(track, "WallLeft", {-5.0f, 3.0f, 240.0f}, {4.0f, 6.0f, 30.0f})->isWallRight = true;
    // A roof over every lane.
    AddTestBlock(track, "Roof", {0.0f, 9.5f, 420.0f}, {15.0f, 1.0f, 40.0f}, "KVL-Barrier");

    // Entries from an earlier scene are dropped, then a bare object stands in as the home page,
    // since blob shadows show only while the main or high-score page does.
    Modules::pages.Clear();
    Modules::pages.AddPage(std::string(page_name::kHome), *engine.CreateGameObject("ContainMainGame"), nullptr);
    RunnerInstall setup;
    setup.followNow = true;
    InstalledRunner runner = InstallRunner(engine, *camera, setup);
    DressRunner(*runner.runner.hero, setup.code);

    InstallGameSounds();
    InstallGameAudio(engine, nullptr);

    // There is no home screen to tap here: the run begins when TestRunStart's Start is called.
    engine::GameObject* control = engine.CreateGameObject("RunControl");
    control->AddComponent<RunnerSwipeInput>();
    control->AddComponent<TestRunStart>();
}
