#pragma once
// Small helpers the dialogs share: the current language's rows and faces on labels
// (game/localisation/DialogLabels.h), the button sound and triggers (game/core/DialogActions.h),
// and opening.
#include "engine/core/GameObject.h"
#include "game/core/DialogActions.h"
#include "game/localisation/DialogLabels.h"

namespace dialog {

// Opens a dialog: active, its texts shown, its opening animation.
void Open(engine::GameObject* dialog);

}  // namespace dialog
