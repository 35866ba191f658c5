/*
 * Ties fog distance and backdrop opacity to the runner's height during the fly scene.
 */
#include "game/track/ChangeHeightFog.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Modules.h"

#include <algorithm>

void ChangeHeightFog::FixedUpdate() {
    engine::GameObject* runner = Modules::mainCharacter.get();
    if (!runner || Modules::statusGame != StatusGame::flyScene) return;

    const float h = runner->transform().position().y / maxHeight;
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    // With the default values, y = 25 gives h = 0.5 and fog from 35 to 65; at 50 the minimums 0
    // and 30 hold.
    settings.fogStartDistance = std::max(fogMinValue.x, fogOrigin.x * (1.0f - h));
    settings.fogEndDistance = std::max(fogMinValue.y, fogOrigin.y * (1.0f - h));
    if (matBGFakeCity) {
        engine::Color faded = colorOrigin;
        faded.a = std::max(0.0f, 1.0f - h);
        matBGFakeCity->color = faded;
    }
}

// FixedUpdate just stops outside the fly scene, so the ground look returns only through this call.
void ChangeHeightFog::ResetValue() {
    engine::RenderSettings& settings = engine::RenderSettings::Current();
    settings.fogStartDistance = fogOrigin.x;
    settings.fogEndDistance = fogOrigin.y;
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}
