#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <glm/mat4x4.hpp>

namespace engine {

// A perspective view from its object's transform, looking along the object's +z.
class Camera : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 400.0f;
    Color clearColor{0.55f, 0.78f, 0.95f, 1.0f};
    int depth = 0;  // the enabled camera with the lowest depth draws the world

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;

    // The enabled camera on an object tagged "MainCamera", else the first enabled one.
    static Camera* main();
};

}  // namespace engine
