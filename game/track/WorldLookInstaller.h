#pragma once
// The world look in a scene: the turning sky, the drifting bend of the horizon, cycling
// traffic lights and the fog that closes in on a balloon flight. The content builds the models
// and names their parts here; the installer adds the components that animate them.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldBend.h"

#include <vector>

struct TrafficSignal {
    engine::GameObject* post = nullptr;
    engine::MeshRenderer* lamp = nullptr;  // the lamp that shows the cycling colour
    engine::MaterialPtr red, yellow, green;
};

struct WorldLookParts {
    engine::GameObject* sky = nullptr;
    engine::MaterialPtr skyMaterial;
    float skyDegreesPerSecond = 1.5f;
    engine::WorldBend* bend = nullptr;
    std::vector<TrafficSignal> signals;
    engine::MaterialPtr cityBackdrop;  // fades out as the balloon rises
    engine::Vector2 fog{70.0f, 130.0f};  // the ground fog's start and end
};

// `camera` (the main camera's object, or null in a scene without flights) carries the fog.
void InstallWorldLook(const WorldLookParts& parts, engine::GameObject* camera);

// A signal that cycles its colours by itself (the streamed segments bring their own).
void InstallTrafficSignal(const TrafficSignal& signal);
