/*
 * Reaches the other object's transform through gameObject, which must be set.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"

namespace engine {

Transform& Collision::transform() const { return gameObject->transform(); }

}  // namespace engine
