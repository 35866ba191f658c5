#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cstdint>
#include <vector>

enum class TypeMagnet : std::int32_t { magnet = 0, sneaker, hoverboard };

// Draws revealed coins to a power-up model: the magnet pulls every coin in reach to itself;
// sneakers and the board only the coins in the runner's lane below and behind it, to the
// runner. Scans at most every 0.1 s of game time.
class MagnetController : public engine::Behaviour<MagnetController> {
public:
    float radiusMagnet = 10.0f;
    float speedMove = 0.1f;  // units per fixed step given to the coins it pulls
    float radiusEnd = 0.1f;  // collection distance
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = -1.0f;

    void Awake() override;
    void FixedUpdate() override;
    void SetupCoins(engine::GameObject& coinSet, engine::GameObject& objectFollow);

private:
    std::vector<engine::GameObject*> hits_;  // room for a crowded track's scan, made at load
};
