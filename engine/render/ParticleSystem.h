#pragma once
#include "engine/core/Component.h"

namespace engine {

// A particle effect on a scene object. Game code only starts and stops it; the renderer
// emits and draws the particles while it plays.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    float duration = 1.0f;
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    float elapsed() const;

private:
    double startedAt_ = -1.0;
    bool stopped_ = true;
    int playCount_ = 0;
};

}  // namespace engine
