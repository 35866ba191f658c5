#pragma once
// Internal to engine/physics.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/ColliderSlots.h"

#include <array>
#include <cstdint>
#include <vector>

class btDispatcher;
class btPersistentManifold;

namespace engine::physics {

// A contact or trigger overlap that began or ended in a step, between colliders a and b.
struct ContactEvent {
    enum class Kind { CollisionEnter, CollisionExit, TriggerEnter };
    struct Point {
        Vector3 point{0.0f};
        Vector3 normal{0.0f};  // from b towards a
        float separation = 0.0f;
    };

    Kind kind = Kind::CollisionEnter;
    Ref<Collider> a;
    Ref<Collider> b;
    std::uint32_t serialA = 0;
    std::uint32_t serialB = 0;
    Vector3 relativeVelocity{0.0f};  // b's velocity minus a's
    int pointCount = 0;
    std::array<Point, 4> points;  // Bullet keeps at most four per pair
};

// Knows which collider pairs touch, step after step, and turns the differences into events.
// A solid pair counts while one of its colliders belongs to a dynamic body, a pair with a
// trigger while one belongs to any body. A new pair must come within kTouchDistance; it then
// lasts as long as Bullet keeps contact points for it, so resting contacts do not flicker.
class ContactTracker {
public:
    static constexpr float kTouchDistance = 0.01f;

    ContactTracker();
    // Reads the manifolds of the step just simulated and appends what began and ended.
    void Update(btDispatcher& dispatcher, const ColliderSlots& slots, std::vector<ContactEvent>& events);
    void Clear() { previous_.clear(); }

private:
    struct Touch {
        std::uint64_t key;  // the two slots, lower first
        std::uint32_t serialA;
        std::uint32_t serialB;
        bool trigger;
        const btPersistentManifold* manifold;  // this step only
        bool aIsBody0;
        bool SamePair(const Touch& o) const { return key == o.key && serialA == o.serialA && serialB == o.serialB; }
        bool operator<(const Touch& o) const {
            if (key != o.key) return key < o.key;
            if (serialA != o.serialA) return serialA < o.serialA;
            return serialB < o.serialB;
        }
    };

    bool WasTouching(const Touch& t) const;
    void Began(const Touch& t, const ColliderSlots& slots, std::vector<ContactEvent>& events) const;
    void Ended(const Touch& t, const ColliderSlots& slots, std::vector<ContactEvent>& events) const;

    std::vector<Touch> previous_;
    std::vector<Touch> current_;
};

}  // namespace engine::physics
