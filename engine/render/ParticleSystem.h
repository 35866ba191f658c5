#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace engine {

// A particle effect on a scene object. Game code starts and stops it; the render system
// advances it every frame (in game time) and draws its particles as camera-facing quads.
// Particles live in world space: once emitted they no longer follow the object.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    struct Particle {
        Vector3 position{0.0f};
        Vector3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 1.0f;  // seconds of emission per play (one cycle when looping)
    bool loop = false;

    // Emission
    float rateOverTime = 10.0f;  // particles per second while playing
    int burstCount = 0;          // emitted at once at the start of every cycle
    int maxParticles = 64;       // the pool: emission pauses while it is full
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float speedRandomness = 0.5f;  // speeds spread down to (1 - this) x startSpeed
    float coneAngle = 25.0f;       // degrees around the object's +y; 180 sends them every way
    float shapeRadius = 0.0f;      // emitted from a sphere of this radius around the object
    float gravityModifier = 0.0f;  // times 9.81 m/s² downwards
    // Over each particle's life, from birth to death.
    float startSize = 0.5f;
    float endSize = 0.5f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    MaterialPtr material;  // a Particle material; none uses the renderer's soft round default

    void Play();
    void Stop();  // no more emission; live particles fade out as usual
    void Clear();
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    float elapsed() const;

    // Ages, moves and emits; the render system calls it once per frame.
    void Simulate(float deltaTime);
    int aliveCount() const { return alive_; }
    const Particle& particle(int index) const { return pool_[index]; }
    float Size(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

private:
    void Emit(int count);
    float Random01();

    double startedAt_ = -1.0;
    bool stopped_ = true;
    int playCount_ = 0;
    int cyclesBurst_ = 0;
    float emitDebt_ = 0.0f;
    std::uint32_t randomState_ = 0x9e3779b9u;
    std::vector<Particle> pool_;
    int alive_ = 0;
};

}  // namespace engine
