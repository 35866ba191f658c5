#include "game/core/CoreInstaller.h"

#include "engine/audio/AudioSource.h"
#include "game/core/Modules.h"

void InstallGameAudio(engine::Engine& engine, engine::GameObject* musicOn, int effectSources) {
    // Effects take the first idle source (or cut off the first one).
    engine::GameObject* pool = engine.CreateGameObject("AudioEffects");
    Modules::audioSource.clear();
    for (int i = 0; i < effectSources; ++i) Modules::audioSource.emplace_back(pool->AddComponent<engine::AudioSource>());
    if (musicOn) Modules::PlayAudioClipLoop(Modules::audioBackgrond, musicOn);
}
