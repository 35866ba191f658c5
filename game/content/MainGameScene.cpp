#include "game/content/MainGameScene.h"

#include "engine/audio/AudioSource.h"
#include "game/content/GameLayers.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/StartupScenes.h"
#include "game/core/Modules.h"
#include "game/startup/LoadDataGame.h"

void BuildMainGameScene(engine::Engine& engine) {
    // Wakes first: the saved progress is in Modules before anything else of the scene reads it.
    engine::GameObject* data = engine.CreateGameObject("LoadDataGame");
    data->SetActive(false);
    auto* loader = data->AddComponent<LoadDataGame>();
    loader->listResources = engine.CreateGameObject("ListResources");
    data->SetActive(true);

    engine::GameObject* camera = engine.CreateGameObject("MainCamera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0.0f, 8.0f, -14.0f};

    // The effect pool: effects take the first idle source (or cut off the first one).
    engine::GameObject* pool = engine.CreateGameObject("AudioEffects");
    Modules::audioSource.clear();
    for (int i = 0; i < kEffectSources; ++i) {
        Modules::audioSource.emplace_back(pool->AddComponent<engine::AudioSource>());
    }
}

void RegisterGameScenes(engine::Engine& engine) {
    RegisterGameLayers();
    engine.RegisterScene(kSplashScene, BuildSplashScene);
    engine.RegisterScene(kLoadingScene, BuildLoadingScene);
    engine.RegisterScene(kMainGameScene, BuildMainGameScene);
    engine.RegisterScene(kRunnerTestScene, BuildRunnerTestScene);
}
