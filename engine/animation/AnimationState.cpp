/*
 * Builds the playback state of one clip and refuses a null clip.
 */
#include "engine/animation/AnimationState.h"

#include <stdexcept>
#include <utility>

namespace engine {

// wrapMode is declared before clip_, so it reads the parameter before the move empties it.
AnimationState::AnimationState(AnimationClipPtr clip, std::string name)
    : wrapMode(clip ? clip->wrapMode : WrapMode::Once), clip_(std::move(clip)), name_(std::move(name)) {
    if (!clip_) throw std::invalid_argument("AnimationState needs a clip");
}

}  // namespace engine
