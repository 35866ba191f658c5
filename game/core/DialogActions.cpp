/*
 * Plays the click clip dialog buttons share, through the Modules audio helper.
 */
#include "game/core/DialogActions.h"

#include "game/core/Modules.h"

namespace dialog {

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

}  // namespace dialog
