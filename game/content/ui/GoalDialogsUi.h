#pragma once
#include "engine/core/GameObject.h"

class ChallengeController;
class MissionsController;

// The mission and challenge dialogs, built inactive under `dialogLayer` (a full-screen box of
// the interface canvas) and wired into their controllers: title, what to do, the record (the
// item to collect and the reward, or the word), the no-content text, a note, the apply/cancel
// button and the close button.
namespace ui {

void BuildGoalDialogs(engine::GameObject* dialogLayer, MissionsController& missions, ChallengeController& challenge);

}  // namespace ui
