/*
 * Each play books the next with a fresh random delay, so one call from Start keeps the chain
 * going.
 */
#include "game/ui/CallAniRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/Modules.h"

void CallAniRandom::Schedule() { Invoke("PlayAnimation", engine::Random::Range(timeRandom.x, timeRandom.y)); }

void CallAniRandom::PlayAnimation() {
    const engine::Transform* parent = transform().parent();
    const bool shown = gameObject().activeInHierarchy() && (!parent || parent->gameObject().activeInHierarchy()) &&
                       Modules::pages.Shown(page_name::kHome);
    if (shown && myAnimator) myAnimator->SetTrigger(nameTrigger);
    // Booked even when nothing played, or the first turn away from the home screen would end the
    // chain.
    Schedule();
}
