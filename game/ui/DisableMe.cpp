/*
 * Deactivates the whole object, not just this component.
 */
#include "game/ui/DisableMe.h"

#include "engine/core/GameObject.h"

void DisableMe::DisableObjects() { gameObject().SetActive(false); }
