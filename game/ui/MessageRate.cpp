#include "game/ui/MessageRate.h"

#include "engine/platform/OpenUrl.h"
#include "game/core/Modules.h"

void MessageRate::ButtonActionClick() {
    engine::OpenUrl(Modules::linkChange + Modules::linkStoreGame);
    // Asked once: a player who went to rate is not asked again.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
    ButtonCloseClick();
}
