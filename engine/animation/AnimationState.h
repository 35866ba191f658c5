#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"

#include <string>

namespace engine {

// One clip inside an Animation, with its own playback: where it is, how fast it runs, how it
// wraps and how much it counts when several play at once. Fields may be changed at any time:
//   animation["run"].speed = 1.5f;
class AnimationState {
public:
    AnimationState(AnimationClipPtr clip, std::string name);

    const std::string& name() const { return name_; }
    const AnimationClip& clip() const { return *clip_; }
    const AnimationClipPtr& clipPtr() const { return clip_; }
    float length() const { return clip_->length; }

    // Playing time over the length; keeps counting passes while looping (1.5: half way through the second).
    float normalizedTime() const { return length() > 0.0f ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }

    float speed = 1.0f;
    float time = 0.0f;  // seconds played; grows past the length while looping
    WrapMode wrapMode;  // starts as the clip's
    float weight = 1.0f;
    bool enabled = false;  // playing

private:
    friend class Animation;

    AnimationClipPtr clip_;
    std::string name_;
    ClipBinding binding_;
    float fadeTarget_ = 1.0f;
    float fadeRate_ = 0.0f;  // weight per second towards fadeTarget_; 0: not fading
    bool fresh_ = false;     // started since the last update: shown where it starts before it moves
    bool finished_ = false;  // a Once clip reached its end this update
};

}  // namespace engine
