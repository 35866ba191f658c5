#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics2d {
struct BodySlot;
}

// A dynamic box for interface parts, in the units of its parent (canvas units): it falls under
// the World2D's gravity, takes pushes, does not turn and comes to rest on its floor, the lowest
// localPosition.y it reaches. The world writes its x and y into localPosition after each step;
// moving localPosition teleports it, keeping its velocity.
//
// Without a world on the engine it stands on its floor at once.
class Body2D : public Behaviour<Body2D> {
public:
    Body2D() = default;
    Body2D(const Body2D& other);
    ~Body2D() override;

    Vector2 size{64.0f, 56.0f};  // read when the body goes live
    float mass = 1.0f;
    float gravityScale = 1.0f;

    float floorY() const { return floorY_; }
    // Wakes the body: a lower floor lets it fall again.
    void SetFloor(float y);
    // Spread over the next step (canvas units × mass / s²).
    void AddForce(Vector2 force);
    Vector2 velocity() const;
    // On its floor and no longer moving.
    bool resting() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class World2D;
    float floorY_ = 0.0f;
    physics2d::BodySlot* slot_ = nullptr;
};

}  // namespace engine
