/*
 * Plays named clips on a game object and blends their poses, with one AnimationState for each
 * name. Play, CrossFade, Stop and Rewind only set flags, times and weights; the pose changes in
 * LateUpdate, which advances the enabled states, sends the events they passed and then samples the
 * blend onto the transforms. changes_ ties the two halves together: those calls and AddClip raise
 * it, and Advance compares it around the event handlers to learn whether one of them altered
 * playback.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/detail/ClipEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <utility>

namespace engine {

AnimationState& Animation::AddClip(AnimationClipPtr clip) {
    if (!clip) throw std::invalid_argument("Animation::AddClip without a clip");
    // The name is copied first, because the clip it belongs to is moved away in the call below.
    std::string name = clip->name;
    return AddClip(std::move(clip), std::move(name));
}

AnimationState& Animation::AddClip(AnimationClipPtr clip, std::string name) {
    ++changes_;
    // A clip added under a name already in use takes over that state in place, and its time,
    // weight and fade start afresh.
    if (AnimationState* existing = GetState(name)) {
        *existing = AnimationState(std::move(clip), std::move(name));
        return *existing;
    }
    return states_.emplace_back(std::move(clip), std::move(name));
}

AnimationState* Animation::GetState(std::string_view name) {
    for (AnimationState& state : states_)
        if (state.name() == name) return &state;
    return nullptr;
}

const AnimationState* Animation::GetState(std::string_view name) const {
    return const_cast<Animation*>(this)->GetState(name);
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* state = GetState(name)) return *state;
    throw std::out_of_range("Animation has no clip named " + std::string(name));
}

// Makes the next Advance show the current time before moving on. Time returns to 0 only for a
// finished state; one that another Play switched off resumes where it was.
void Animation::Restart(AnimationState& state) {
    state.enabled = true;
    state.fresh_ = true;
    if (state.finished_) {
        state.finished_ = false;
        state.time = 0.0f;
    }
}

// Switches to one clip at once. The others are disabled but keep their time, and a target already
// playing carries on without a jump; PlayFromStart is the way to begin again.
bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) return false;
    ++changes_;
    for (AnimationState& state : states_) {
        if (&state == target) continue;
        state.enabled = false;
        state.fadeRate_ = 0.0f;
        state.finished_ = false;
    }
    if (!target->enabled || target->finished_) Restart(*target);
    target->weight = 1.0f;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = 0.0f;
    return true;
}

bool Animation::Play() { return !defaultClip.empty() && Play(defaultClip); }

bool Animation::PlayFromStart(std::string_view name) {
    if (!GetState(name)) return false;
    Rewind(name);
    return Play(name);
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) return Play(name);
    AnimationState* target = GetState(name);
    if (!target) return false;
    ++changes_;
    // A clip that is already playing keeps its weight, so a repeated or reversed fade starts from
    // the present blend.
    if (!target->enabled || target->finished_) {
        Restart(*target);
        target->weight = 0.0f;
    }
    for (AnimationState& state : states_) {
        if (!state.enabled) continue;
        // A weight of 0.25 heading for 1 over 0.5 s gets a rate of 1.5 per second.
        state.fadeTarget_ = &state == target ? 1.0f : 0.0f;
        // Each weight covers its distance in fadeLength: a linear blend between the poses.
        state.fadeRate_ = std::abs(state.fadeTarget_ - state.weight) / fadeLength;
    }
    return true;
}

void Animation::Stop() {
    for (AnimationState& state : states_) Stop(state.name());
}

// Unlike being replaced by Play, this returns the clip to time 0. The transforms keep the last
// sampled pose.
void Animation::Stop(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) return;
    ++changes_;
    state->enabled = false;
    state->time = 0.0f;
    state->fresh_ = state->finished_ = false;
    state->fadeRate_ = 0.0f;
}

void Animation::Rewind() {
    for (AnimationState& state : states_) Rewind(state.name());
}

void Animation::Rewind(std::string_view name) {
    AnimationState* state = GetState(name);
    if (!state) return;
    ++changes_;
    state->time = 0.0f;
    state->finished_ = false;
    state->fresh_ = true;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* state = GetState(name);
    return state && state->enabled;
}

bool Animation::isPlaying() const {
    for (const AnimationState& state : states_)
        if (state.enabled) return true;
    return false;
}

void Animation::Rebind() {
    for (AnimationState& state : states_) state.binding_.Invalidate();
}

void Animation::Start() {
    for (AnimationState& state : states_) state.binding_.Prepare(state.clip(), transform());
    if (playAutomatically && !isPlaying()) Play();
}

// The order matters: all clips advance, then the pose is sampled, and only then are finished clips
// switched off, so that the last pose of a Once clip still reaches the transforms.
void Animation::LateUpdate() {
    const float deltaTime = engine().time().deltaTime;
    // By index: an event handler may add clips.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // False means that a handler left the component inactive or disabled, so the rest of the
        // frame is dropped, sampling included.
        if (states_[i].enabled && !Advance(states_[i], deltaTime)) return;
    }
    Sample();
    for (AnimationState& state : states_) {
        if (!state.finished_) continue;
        state.finished_ = false;
        state.enabled = false;
        state.time = 0.0f;
    }
}

bool Animation::Advance(AnimationState& state, float deltaTime) {
    PlaybackStep step;
    if (state.fresh_) {
        // A fresh state takes a step of no length, so its starting pose is shown for a frame
        // before deltaTime is added.
        step = {state.time, state.time, state.time == 0.0f};
        state.fresh_ = false;
    } else {
        step = {state.time, state.time + deltaTime * state.speed, false};
        // Time is not wrapped here; WrapTime does that when the pose is sampled.
        state.time = step.to;
    }
    const std::uint32_t before = changes_;
    if (!SendEvents(state, step, before)) return false;
    if (changes_ != before) return true;  // a handler replayed or stopped clips: its word stands

    if (state.wrapMode == WrapMode::Once) {
        const float length = state.length();
        // Playing backwards ends at 0 instead of at the length. A clip of 1.0 s that steps from
        // 0.98 to 1.01 is held at 1.0 and marked finished.
        if (state.speed >= 0.0f ? state.time >= length : state.time <= 0.0f) {
            state.time = state.speed >= 0.0f ? length : 0.0f;  // the last pose is shown once
            state.finished_ = true;
        }
    }
    Fade(state, deltaTime);
    return true;
}

bool Animation::SendEvents(AnimationState& state, const PlaybackStep& step, std::uint32_t changesBefore) {
    const AnimationClipPtr clip = state.clipPtr();  // kept alive should a handler replace the clip
    bool live = true;
    VisitPassedEvents(clip->events, clip->length, state.wrapMode, step, [&](const AnimationEvent& event) {
        gameObject().SendMessage(event.function, MessageArg(std::in_place_type<float>, event.floatParameter));
        // Checked after every event, so no further event is sent once a handler has disabled the
        // component or changed playback.
        live = isActiveAndEnabled();
        return live && changes_ == changesBefore;
    });
    return live;
}

void Animation::Fade(AnimationState& state, float deltaTime) {
    if (state.fadeRate_ <= 0.0f) return;
    const float step = state.fadeRate_ * deltaTime;
    // The last step lands exactly on the target: at rate 2 and 0.1 s the step is 0.2, so 0.9
    // becomes 1 and not 1.1.
    if (std::abs(state.fadeTarget_ - state.weight) <= step) {
        state.weight = state.fadeTarget_;
        state.fadeRate_ = 0.0f;
        if (state.weight <= 0.0f) state.enabled = false;  // faded out: stops where it is
    } else {
        state.weight += state.weight < state.fadeTarget_ ? step : -step;
    }
}

// Mixes in one pass with a running total. Weights 0.25, 0.25 and 0.5 are applied with shares 1,
// 1/2 and 1/2, which leaves each clip with its own weight in the result. The first share is 1, so
// a lone clip at low weight still shows its full pose.
void Animation::Sample() {
    Transform& root = transform();
    float total = 0.0f;
    for (AnimationState& state : states_) {
        if (!state.enabled || state.weight <= 0.0f) continue;
        // Each clip takes its share of the weight so far: a weighted average of the poses.
        total += state.weight;
        const AnimationClip& clip = state.clip();
        state.binding_.Apply(clip, root, clip.WrapTime(state.time, state.wrapMode), state.weight / total);
    }
}

}  // namespace engine
