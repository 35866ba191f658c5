#pragma once
// The sky: a dome with a vertical gradient and a few clouds, drawn by the sky program, which
// turns it by the material's "_Rotation" (degrees) and never fogs or bends it.
#include "game/content/models/ModelKit.h"

namespace model {

// Inside the camera's far clip, around the dome's own origin.
constexpr float kSkyRadius = 350.0f;

// Shared by every dome; "_Rotation" starts at 0.
engine::MaterialPtr SkyMaterial();
// The gradient runs from a warm pale horizon (sine of elevation 0 and below) to a deep blue
// zenith (1).
engine::Color SkyColor(float sineOfElevation);
// Faces point inwards: the dome is seen from inside.
engine::MeshPtr SkyDomeMesh();
engine::GameObject* SkyDome(engine::GameObject* parent = nullptr);

}  // namespace model
