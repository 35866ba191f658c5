/*
 * Keeps the scenes in one constant table that lookup, the progress rule and registration all read,
 * so one new row makes a scene known to all three.
 */
#include "game/content/GameScenes.h"

#include "game/content/GalleryScene.h"
#include "game/content/GameLayers.h"
#include "game/content/MainGameScene.h"
#include "game/content/RunnerTestScene.h"
#include "game/content/StartupScenes.h"
#include "game/core/GameEvents.h"

namespace {

constexpr GameScene kScenes[] = {
    {kSplashScene, BuildSplashScene, true},
    {kLoadingScene, BuildLoadingScene, true},
    {kMainGameScene, BuildMainGameScene, true},
    {kRunnerTestScene, BuildRunnerTestScene, false},
    {kGalleryScene, BuildGalleryScene, false},
};

}  // namespace

std::span<const GameScene> GameScenes() { return kScenes; }

const GameScene* FindGameScene(std::string_view name) {
    for (const GameScene& scene : kScenes)
        if (name == scene.name) return &scene;
    return nullptr;
}

// Only a known scene marked false gives false: "runner-test" does, while an unknown name finds no
// row and gives true.
bool KeepsPlayerProgress(std::string_view name) {
    const GameScene* scene = FindGameScene(name);
    return !scene || scene->playerProgress;
}

void RegisterGameScenes(engine::Engine& engine) {
    RegisterGameLayers();
    for (const GameScene& scene : kScenes) {
        // The callback keeps a reference to its row, which stays valid because the table is
        // static; the event goes out before the scene is built.
        engine.RegisterScene(scene.name, [&scene](engine::Engine& e) {
            GameEvents::Post(event::SceneStarted{scene.name});
            scene.build(e);
        });
    }
}
