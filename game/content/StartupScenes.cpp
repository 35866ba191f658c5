/*
 * Fills the splash and loading scenes with objects. The splash's timer asks the engine to load the
 * next scene by name; the loading scene gets its two pool objects from InstallLoadingScreen first,
 * because InstallTrackPools dereferences both pointers to fill them.
 */
#include "game/content/StartupScenes.h"

#include "game/content/ui/StartupUi.h"
#include "game/content/TrackContent.h"
#include "game/content/sounds/SoundLibrary.h"
#include "game/startup/StartupInstaller.h"
#include "game/startup/SplashManager.h"

void SplashTimer::Next() { engine::Engine::Current()->LoadSceneAsync(nextScene); }

void BuildSplashScene(engine::Engine& engine) {
    engine::GameObject* splash = engine.CreateGameObject("Splash");
    splash->AddComponent<SplashManager>();
    splash->AddComponent<SplashTimer>();
    BuildSplashUi(engine);
}

void BuildLoadingScene(engine::Engine& engine) {
    LoadingPools pools = InstallLoadingScreen(engine);
    InstallTrackPools(*pools.poolTerrains, *pools.poolOthers);
    BuildLoadingUi(engine);
    // The sounds are made during the loading screen's wait, not on the home screen's first frame.
    engine.CreateGameObject("SoundWarmUp")->AddComponent<SoundWarmUp>();
}
