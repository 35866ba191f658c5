/*
 * Checks on the physics step and deactivates its own object once imageCheck has a sprite.
 */
#include "game/ui/AutoDisableMe.h"

#include "engine/core/GameObject.h"

void AutoDisableMe::FixedUpdate() {
    if (imageCheck && imageCheck->sprite) gameObject().SetActive(false);
}
