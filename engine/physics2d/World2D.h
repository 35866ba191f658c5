#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine {

class Body2D;

// The 2-D simulation of interface parts, on Box2D. While it lives it is one of the engine's
// systems: every fixed step it teleports bodies whose objects were moved, simulates one step
// and writes their positions back into localPosition (x, y). Bodies only meet their own floor,
// never each other. Steps in game time, so it stands still while the game is paused.
class World2D final : public EngineSystem {
public:
    // Canvas units per Box2D metre. Panels come out a little under a metre and the gravity of a
    // quick drop near twice the earth's: with more gravity a resting Box2D box jitters forever.
    static constexpr float kUnitsPerMetre = 100.0f;

    // Takes in the bodies already live. Must go before `engine` does.
    explicit World2D(Engine& engine, Vector2 gravity = {0.0f, -2400.0f});
    ~World2D() override;
    World2D(const World2D&) = delete;
    World2D& operator=(const World2D&) = delete;

    static World2D* Of(const Engine& engine);

    Vector2 gravity() const;
    std::size_t bodyCount() const;

    void FixedStep(float fixedDeltaTime) override;

    // Called by the bodies as they become live and stop being live.
    void Add(Body2D& body);
    void Remove(Body2D& body);

private:
    friend class Body2D;
    class Impl;
    std::unique_ptr<Impl> impl_;
    Engine& engine_;
};

}  // namespace engine
