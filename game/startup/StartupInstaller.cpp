/*
 * Builds the objects of two start-up steps in code. InstallLoadingScreen makes the two pools, the
 * bar and the transition panel, wires them into a LoadController and returns the pools to the
 * caller. Once awake, a LoadingIntro on the same object waits briefly and then calls CallStart,
 * which begins the loading chain. InstallSavedProgress sets up LoadDataGame the same way:
 * inactive, wired, then activated.
 */
#include "game/startup/StartupInstaller.h"

#include "engine/ui/Image.h"
#include "game/startup/LoadController.h"
#include "game/startup/LoadDataGame.h"

namespace {

// The end of the loading screen's intro, which starts the loading sequence.
class LoadingIntro : public engine::Behaviour<LoadingIntro> {
public:
    float seconds = 0.3f;
    void Start() override { Invoke("EndIntro", seconds); }
    void EndIntro() {
        if (auto* controller = GetComponent<LoadController>()) controller->CallStart();
    }
    ZV_METHODS(LoadingIntro, engine::Component, ZV_METHOD(EndIntro))
};

}  // namespace

LoadingPools InstallLoadingScreen(engine::Engine& engine) {
    // The pools outlive this scene; their builders join them with the track.
    engine::GameObject* poolTerrains = engine.CreateGameObject("PoolTerrains");
    engine::GameObject* poolOthers = engine.CreateGameObject("PoolOthers");
    engine.DontDestroyOnLoad(poolTerrains);
    engine.DontDestroyOnLoad(poolOthers);

    engine::GameObject* bar = engine.CreateGameObject("ProgressBar");
    auto* fill = bar->AddComponent<engine::Image>();
    fill->fillAmount = 0.0f;

    engine::GameObject* transition = engine.CreateGameObject("EffectPanel");
    // Stays hidden until CheckProgress sees a full bar and activates it.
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
    return {poolTerrains, poolOthers};
}

void InstallSavedProgress(engine::Engine& engine) {
    engine::GameObject* data = engine.CreateGameObject("LoadDataGame");
    // LoadDataGame copies listResources to Modules in Awake, so the object stays inactive until
    // that field is set.
    data->SetActive(false);
    auto* loader = data->AddComponent<LoadDataGame>();
    loader->listResources = engine.CreateGameObject("ListResources");
    data->SetActive(true);
}
