/*
 * Counts running time, turns it into the row's opacity, and switches the row's children off once
 * the count has run out.
 */
#include "game/ui/BoosterFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Modules.h"

#include <algorithm>

// Brings back opacity only; the caller turns the buttons on.
void BoosterFade::Restart() {
    shown_ = 0.0f;
    Apply();
}

void BoosterFade::Update() {
    if (!offered() || Modules::statusGame != StatusGame::play || Modules::gameGuide == "YES") return;
    shown_ += engine::Time::deltaTime();
    Apply();
    if (offered()) return;
    for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
}

void BoosterFade::Apply() {
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) return;
    // At the default 5 and 0.5 seconds, a count of 5.25 gives half opacity; the 1e-3 floor
    // prevents division by zero.
    group->alpha = std::clamp(1.0f - (shown_ - showSeconds) / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    group->blocksRaycasts = offered();
}
