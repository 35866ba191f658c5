#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"

namespace engine {

void ParticleSystem::Play() {
    startedAt_ = Time::timeAsDouble();
    stopped_ = false;
    ++playCount_;
}

void ParticleSystem::Stop() { stopped_ = true; }

float ParticleSystem::elapsed() const {
    return startedAt_ < 0.0 ? 0.0f : static_cast<float>(Time::timeAsDouble() - startedAt_);
}

bool ParticleSystem::isPlaying() const {
    if (stopped_) return false;
    return loop || elapsed() < duration;
}

}  // namespace engine
