/*
 * The action button runs Modules' share step, then closes the dialog.
 */
#include "game/ui/MessageShareFB.h"

#include "game/core/Modules.h"

void MessageShareFB::ButtonActionClick() {
    Modules::ClickShareFB();
    ButtonCloseClick();
}
