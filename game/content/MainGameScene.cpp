#include "game/content/MainGameScene.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/content/CameraViews.h"
#include "game/content/GalleryScene.h"
#include "game/content/GameLayers.h"
#include "game/content/RunnerFactory.h"
#include "game/content/WorldDressing.h"
#include "game/content/models/Pursuer.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/StartupScenes.h"
#include "game/core/Modules.h"
#include "game/runner/CameraController.h"
#include "game/runner/HeroController.h"
#include "game/startup/LoadDataGame.h"

namespace {

// The home screen: the selected runner idles on the track, the inspector and his car behind.
void BuildMenuCast(engine::Engine& engine) {
    // Where the page shows its 3-D extras (the characters' blob shadows among them).
    Modules::containMainGame = engine.CreateGameObject("ContainMainGame");
    RunnerParts runner = BuildRunner(engine, Modules::codeHeroUse, true);
    Modules::mainCharacter = runner.root;
    runner.hero->CallAniMenu(runner.hero->aniIdleMenu, 1.0f, true);

    engine::GameObject* pursuer = model::BuildPursuer(nullptr);
    pursuer->transform().localPosition = {-1.5f, 0.0f, -7.0f};
    model::AddClipPlayer(pursuer, model::PursuerClipSet().All(), model::PursuerClipSet().aniIdleStart->name);
    AddBlobShadow(*pursuer);

    engine::GameObject* car = model::BuildPoliceCar(nullptr);
    car->transform().localPosition = {4.2f, 0.0f, -13.0f};
    car->transform().SetLocalEulerAngles({0.0f, -18.0f, 0.0f});
}

}  // namespace

void BuildMainGameScene(engine::Engine& engine) {
    // Wakes first: the saved progress is in Modules before anything else of the scene reads it.
    engine::GameObject* data = engine.CreateGameObject("LoadDataGame");
    data->SetActive(false);
    auto* loader = data->AddComponent<LoadDataGame>();
    loader->listResources = engine.CreateGameObject("ListResources");
    data->SetActive(true);

    engine::GameObject* camera = engine.CreateGameObject("MainCamera");
    camera->tag = "MainCamera";
    camera->SetActive(false);  // wired before it wakes
    camera->AddComponent<engine::Camera>();
    camera->transform().localPosition = kMenuView.position;
    camera->transform().SetLocalEulerAngles(kMenuView.euler);
    camera->AddComponent<engine::Animator>()->SetController(CameraMenuController());
    auto* follow = camera->AddComponent<CameraController>();
    follow->originPoint = kRunView.position;
    follow->originAngle = kRunView.euler;
    camera->SetActive(true);

    BuildWorldDressing(engine);
    BuildMenuCast(engine);

    // The effect pool: effects take the first idle source (or cut off the first one).
    engine::GameObject* pool = engine.CreateGameObject("AudioEffects");
    Modules::audioSource.clear();
    for (int i = 0; i < kEffectSources; ++i) {
        Modules::audioSource.emplace_back(pool->AddComponent<engine::AudioSource>());
    }
    InstallGameSounds();
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, camera);
}
