/*
 * Plays the shared click sound and opens dialogs in a fixed order: activate, fill the texts,
 * animate.
 */
#include "game/ui/DialogText.h"

#include "game/core/GameFlowParts.h"
#include "game/runner/RunnerPartners.h"
#include "game/core/Modules.h"

namespace dialog {

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void Open(engine::GameObject* dialog) {
    if (!dialog) return;
    dialog->SetActive(true);
    // An object without an IMessageBox still opens, with its texts as they are.
    if (auto* show = dialog->GetComponent<IMessageBox>()) show->StartShowMessage();
    Trigger(dialog, "TriOpen");
}

}  // namespace dialog
