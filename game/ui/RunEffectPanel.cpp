/*
 * Fires TriOpen at start, unless startOpen was cleared beforehand, and TriClose on request.
 */
#include "game/ui/RunEffectPanel.h"

#include "game/ui/DialogText.h"

void RunEffectPanel::Start() {
    if (startOpen) dialog::Trigger(&gameObject(), "TriOpen");
}

void RunEffectPanel::CallClose() { dialog::Trigger(&gameObject(), "TriClose"); }
