#include "game/content/StartupScenes.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/startup/LoadController.h"
#include "game/startup/SplashManager.h"

void SplashTimer::Next() { engine::Engine::Current()->LoadSceneAsync(nextScene); }

void LoadingIntro::EndIntro() {
    if (auto* controller = GetComponent<LoadController>()) controller->CallStart();
}

void BuildSplashScene(engine::Engine& engine) {
    engine::GameObject* splash = engine.CreateGameObject("Splash");
    splash->AddComponent<SplashManager>();
    auto* title = splash->AddComponent<engine::Text>();
    title->text = "Zorbavel";
    title->fontSize = 56;
    splash->AddComponent<SplashTimer>();
}

void BuildLoadingScene(engine::Engine& engine) {
    // The pools outlive this scene; their builders join them with the track.
    engine::GameObject* poolTerrains = engine.CreateGameObject("PoolTerrains");
    engine::GameObject* poolOthers = engine.CreateGameObject("PoolOthers");
    engine.DontDestroyOnLoad(poolTerrains);
    engine.DontDestroyOnLoad(poolOthers);

    engine::GameObject* bar = engine.CreateGameObject("ProgressBar");
    auto* fill = bar->AddComponent<engine::Image>();
    fill->fillAmount = 0.0f;

    engine::GameObject* transition = engine.CreateGameObject("EffectPanel");
    transition->SetActive(false);

    engine::GameObject* loader = engine.CreateGameObject("LoadController");
    loader->SetActive(false);  // wired before it wakes
    auto* controller = loader->AddComponent<LoadController>();
    controller->poolTerrains = poolTerrains;
    controller->poolOthers = poolOthers;
    controller->imgProgress = fill;
    controller->effectPanel = transition;
    loader->AddComponent<LoadingIntro>();
    loader->SetActive(true);
}
