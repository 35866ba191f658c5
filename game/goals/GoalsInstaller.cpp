/*
 * Creates one child object of the main camera for each dialog controller, attaches the controller
 * to it and returns both pointers; the missions one is made first, as a braced list is evaluated
 * left to right.
 */
#include "game/goals/GoalsInstaller.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/goals/ChallengeController.h"
#include "game/goals/MissionsController.h"

namespace {

template <class Controller>
Controller* Holder(engine::GameObject& mainCamera, const char* name) {
    engine::GameObject* holder = mainCamera.engine().CreateGameObject(name);
    holder->transform().SetParent(&mainCamera.transform(), false);
    return holder->AddComponent<Controller>();
}

}  // namespace

InstalledGoals InstallGoals(engine::GameObject& mainCamera) {
    return {Holder<MissionsController>(mainCamera, "MissionsController"),
            Holder<ChallengeController>(mainCamera, "ChallengeController")};
}
