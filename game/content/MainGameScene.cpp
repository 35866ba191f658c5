#include "game/content/MainGameScene.h"

#include "engine/audio/AudioSource.h"
#include "game/content/GameLayers.h"
#include "game/core/Modules.h"

void BuildMainGameScene(engine::Engine& engine) {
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
    engine.RegisterScene(kMainGameScene, BuildMainGameScene);
}
