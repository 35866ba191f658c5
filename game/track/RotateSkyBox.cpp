/*
 * Derives the sky material's angle from total time, so skipped frames cause no drift.
 */
#include "game/track/RotateSkyBox.h"

#include "engine/core/Time.h"
#include "game/core/Modules.h"

void RotateSkyBox::Update() {
    if (Modules::reducedEffect > 1 || !myMatSky) return;
    myMatSky->SetFloat("_Rotation", engine::Time::time() * speed);
}
