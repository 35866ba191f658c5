#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/GameFlowParts.h"

#include <cstdint>

// How hits on an obstacle count for the runner.
enum class TypeBarrier : std::int32_t { normal = 0, alwaysFall, neverFall, slowSpeed };

// Which crash a head-on hit causes.
enum class TypeFalling : std::int32_t { front = 0, back, backScene, policeCatch };

// The obstacle object's controller, as clearing needs it.
class IBarrierController {
public:
    virtual ~IBarrierController() = default;
    virtual void ResetBarrier() = 0;  // the obstacle is no longer live
};

// Plain data on each collider of an obstacle, read by the runner's contact handling.
class BarrierInformation : public engine::Behaviour<BarrierInformation>, public IObstaclePart {
public:
    bool supportSkis = false;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::back;
    bool isWallLeft = false;
    bool isWallRight = false;
    bool neverDestroy = false;  // kept when obstacles near the runner are cleared
    engine::Ref<engine::GameObject> parentBarrier;

    void Start() override {
        if (!parentBarrier) parentBarrier = &gameObject();
    }

    engine::GameObject* parentObstacle() const override { return parentBarrier.get(); }
    bool keptWhenCleared() const override { return neverDestroy; }
    void ResetParentObstacle() override {
        if (!parentBarrier) return;
        if (auto* controller = parentBarrier->GetComponent<IBarrierController>()) controller->ResetBarrier();
    }
};
