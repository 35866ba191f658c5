/*
 * Runs one effect's particles in a pool whose first alive_ entries are the live ones. Simulate
 * ages and moves these, then, while the effect plays, has Emit fill free entries, so a new
 * particle stays at its birth place until the next step. Play resets clocks and counters but
 * leaves live particles alone; Stop ends emission, and Clear empties the pool by setting the count
 * to 0.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Play() {
    startedAt_ = Time::timeAsDouble();
    stopped_ = false;
    ++playCount_;
    cyclesBurst_ = 0;
    emitDebt_ = 0.0f;
    // Every play looks a little different, without touching the game's seeded generator.
    randomState_ ^= 0x85ebca6bu * static_cast<std::uint32_t>(playCount_) + id().index * 0x27d4eb2du;
    // Zero is a fixed point of the xorshift steps: from it Random01 would return 0 forever.
    if (randomState_ == 0) randomState_ = 1;
}

void ParticleSystem::Stop() { stopped_ = true; }

void ParticleSystem::Clear() { alive_ = 0; }

float ParticleSystem::elapsed() const {
    return startedAt_ < 0.0 ? 0.0f : static_cast<float>(Time::timeAsDouble() - startedAt_);
}

bool ParticleSystem::isPlaying() const {
    if (stopped_) return false;
    return loop || elapsed() < duration;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and private to this effect.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
    return static_cast<float>(randomState_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Simulate(float dt) {
    if (static_cast<int>(pool_.size()) != std::max(maxParticles, 0)) {
        pool_.resize(std::max(maxParticles, 0));
        alive_ = std::min(alive_, static_cast<int>(pool_.size()));
    }
    const Vector3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that it is aged in this
            // step too.
            p = pool_[--alive_];
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!isPlaying()) return;
    const int cycle = loop && duration > 0.0f ? static_cast<int>(elapsed() / duration) : 0;
    // At most one burst per step: cycles skipped by a long step are not made up.
    if (burstCount > 0 && cyclesBurst_ <= cycle) {
        Emit(burstCount);
        cyclesBurst_ = cycle + 1;
    }
    emitDebt_ += rateOverTime * dt;
    const int due = static_cast<int>(emitDebt_);
    // At 10 per second and steps of 0.016 s the debt grows by 0.16; the seventh step reaches 1.12,
    // emits one and keeps 0.12.
    emitDebt_ -= static_cast<float>(due);
    Emit(due);
}

void ParticleSystem::Emit(int count) {
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const Quaternion rotation = t.rotation();
    const float cosCone = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    for (int n = 0; n < count && alive_ < static_cast<int>(pool_.size()); ++n) {
        // A direction spread evenly over the cap of the cone around +y.
        const float y = 1.0f - Random01() * (1.0f - cosCone);
        const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
        const float angle = Random01() * 6.2831853f;
        const Vector3 direction = rotation * Vector3(ring * std::cos(angle), y, ring * std::sin(angle));
        Particle& p = pool_[alive_++];
        p.position = origin + direction * (shapeRadius * Random01());
        p.velocity = direction * (startSpeed * (1.0f - speedRandomness * Random01()));
        p.age = 0.0f;
        p.lifetime = std::max(startLifetime, 1e-3f);
    }
}

float ParticleSystem::Size(const Particle& p) const { return Mathf::Lerp(startSize, endSize, p.age / p.lifetime); }

Color ParticleSystem::ColorOf(const Particle& p) const { return Color::Lerp(startColor, endColor, p.age / p.lifetime); }

}  // namespace engine
