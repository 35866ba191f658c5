/*
 * Drives the loading screen as a chain of delayed calls, each step scheduling the next once
 * CallStart has published the pools. CallRun starts the pool builder, CheckProgress polls it and
 * colours the bar until it is full, and NextScene loads the next scene.
 */
#include "game/startup/LoadController.h"

#include "engine/core/Engine.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"

namespace {

IPoolBuilder* PoolBuilder() { return OnPoolTerrains<IPoolBuilder>(); }

}  // namespace

void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", 1.0f);
}

void LoadController::CallRun() {
    if (IPoolBuilder* builder = PoolBuilder()) builder->StartBuild();
    Invoke("CheckProgress", 0.02f);
}

void LoadController::CheckProgress() {
    // Without a pool to build there is nothing to wait for.
    IPoolBuilder* builder = PoolBuilder();
    float fill = builder ? engine::Mathf::Clamp(builder->progress(), 0.0f, 1.0f) : 1.0f;
    if (imgProgress) {
        imgProgress->fillAmount = fill;
        imgProgress->color = engine::Color::Lerp(colorStart, colorEnd, fill);
    }
    if (fill < 1.0f) {
        Invoke("CheckProgress", 0.02f);
        return;
    }
    if (effectPanel) {
        effectPanel->SetActive(true);
        if (auto* panel = effectPanel->GetComponent<ITransitionPanel>()) panel->CallClose();
    }
    // This wait applies with or without an effect panel; when there is one, its closing effect
    // plays meanwhile.
    Invoke("NextScene", 1.2f);
}

void LoadController::NextScene() {
    // Drops any call still pending, so that no leftover step can ask for the scene a second time.
    CancelInvoke();
    engine::Engine::Current()->LoadSceneAsync(nameSceneLoad);
}
