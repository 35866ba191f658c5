/*
 * Adds the components that animate the scenery and hands them the parts and ranges they work with.
 * Sky, bend and camera are each optional, and a null one just leaves its effect out. Traffic
 * signals go through the same function that callers can use for a single signal.
 */
#include "game/track/WorldLookInstaller.h"

#include "game/track/ChangeHeightFog.h"
#include "game/track/ChangeLightFence.h"
#include "game/track/CurvedController.h"
#include "game/track/RotateSkyBox.h"

namespace {

// How far the horizon's bend drifts either way during a run.
void AddBendDrift(engine::WorldBend& bend) {
    auto* drift = bend.gameObject().AddComponent<CurvedController>();
    drift->worldBend = &bend;
    drift->minXBend = -1.6f;
    drift->maxXBend = 1.6f;
    drift->minYBend = 0.4f;
    drift->maxYBend = 1.4f;
    drift->minXBias = 0.0f;
    drift->maxXBias = 20.0f;
    drift->minYBias = 0.0f;
    drift->maxYBias = 20.0f;
}

}  // namespace

// The post is required, since the component is added to it; the lamp and materials are passed on
// as given.
void InstallTrafficSignal(const TrafficSignal& signal) {
    auto* cycle = signal.post->AddComponent<ChangeLightFence>();
    cycle->lightRed = signal.red;
    cycle->lightYellow = signal.yellow;
    cycle->lightGreen = signal.green;
    cycle->myMesh = signal.lamp;
}

void InstallWorldLook(const WorldLookParts& parts, engine::GameObject* camera) {
    if (parts.sky) {
        auto* turn = parts.sky->AddComponent<RotateSkyBox>();
        turn->myMatSky = parts.skyMaterial;
        turn->speed = parts.skyDegreesPerSecond;
    }
    if (parts.bend) AddBendDrift(*parts.bend);
    for (const TrafficSignal& signal : parts.signals) InstallTrafficSignal(signal);
    if (camera) {
        auto* fog = camera->AddComponent<ChangeHeightFog>();
        fog->fogOrigin = parts.fog;
        fog->matBGFakeCity = parts.cityBackdrop;
        // Records the backdrop's colour at installation, before a flight has faded it, so the
        // starting colour stays known.
        if (parts.cityBackdrop) fog->colorOrigin = parts.cityBackdrop->color;
        fog->SetEnabled(false);  // the balloon flight switches it on
    }
}
