/*
 * Activates a dialog, then starts its message and its opening animation; a null dialog is ignored.
 */
#include "game/ui/DialogText.h"

#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"

namespace dialog {

void Open(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    if (auto* show = dialog->GetComponent<IMessageBox>()) show->StartShowMessage();
    Trigger(dialog, "TriOpen");
}

}  // namespace dialog
