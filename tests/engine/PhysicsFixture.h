#pragma once
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/EngineFixture.h"

#include <cmath>
#include <string>

namespace zvtest {

// A fresh engine with a physics world, advanced one fixed step per frame.
class PhysicsTest : public EngineTest {
protected:
    static constexpr float kStep = 0.02f;

    void Steps(int count) { Frames(count, kStep); }
    void Seconds(float seconds) { Steps(static_cast<int>(std::lround(seconds / kStep))); }

    // An object with a box collider; static unless it gets a body.
    engine::GameObject* Box(std::string name, const engine::Vector3& position,
                            const engine::Vector3& size = engine::Vector3(1.0f), engine::GameObject* parent = nullptr) {
        engine::GameObject* object = Make(std::move(name), parent);
        object->transform().localPosition = position;
        object->AddComponent<engine::BoxCollider>()->size = size;
        return object;
    }
    // A wide static slab whose top is at height `top`.
    engine::GameObject* Floor(float top = 0.0f, const std::string& name = "Floor") {
        return Box(name, engine::Vector3(0.0f, top - 0.5f, 0.0f), engine::Vector3(40.0f, 1.0f, 40.0f));
    }

    engine::PhysicsWorld world{engine};
};

}  // namespace zvtest
