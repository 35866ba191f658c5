#pragma once
// The day's mission and challenge in a scene: their dialog controllers, each on its own object
// under the main camera, which stays active while their dialogs open and close (a fetch runs
// on the controller). The content builds the dialogs and wires them into the controllers.
#include "engine/core/GameObject.h"

class ChallengeController;
class MissionsController;

struct InstalledGoals {
    MissionsController* missions = nullptr;
    ChallengeController* challenge = nullptr;
};

InstalledGoals InstallGoals(engine::GameObject& mainCamera);
