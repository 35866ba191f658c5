/*
 * Adds the HTTP pump, the country look-up and the targets loader; the pump and the loader are
 * looked for first, so a repeated call does not add a second one.
 */
#include "game/online/OnlineInstaller.h"

#include "game/core/Modules.h"
#include "game/online/GetCountryPlayer.h"
#include "game/online/LoadListEnemy.h"
#include "game/online/ServerRequest.h"

void InstallOnline(engine::Engine& engine) {
    if (!engine.FindSystem<engine::HttpPump>()) engine.AddSystem(&GameHttpPump());
    engine.CreateGameObject("GetCountryPlayer")->AddComponent<GetCountryPlayer>();
    if (Modules::listResources && !Modules::listResources->GetComponent<LoadListEnemy>())
        Modules::listResources->AddComponent<LoadListEnemy>();
}
