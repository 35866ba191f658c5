#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The sun: a directional light shining along its object's +z.
class Light : public Behaviour<Light> {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;

    Vector3 direction() const;
    static Light* sun();  // the first enabled light
};

}  // namespace engine
