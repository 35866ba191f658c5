/*
 * Runs a state machine over animation clips. Each LateUpdate advances the current state's time,
 * sends the events passed, takes at most one ready transition and then poses the model, unless a
 * handler switched the component off. Handlers may call back into the animator in the middle of a
 * step, so everything that changes the state raises changes_, and the step compares it with a
 * value saved earlier to see whether to go on. Triggers, transitions and states are addressed by
 * index in arrays that SetController builds from the controller.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/detail/ClipEvents.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// The controller should have all its states and transitions by now, because the arrays that run
// parallel to them are sized here. triggerNames_ is filled before the loop since TriggerIndex
// searches it. Reset comes last, as it picks the entry state from the new controller.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    triggerNames_.clear();
    transitionTriggers_.clear();
    bindings_.clear();
    if (controller_) {
        triggerNames_ = controller_->TriggerNames();
        for (const AnimatorTransition& transition : controller_->transitions())
            transitionTriggers_.push_back(transition.trigger.empty() ? -1 : TriggerIndex(transition.trigger));
        bindings_.resize(controller_->states().size());
    }
    triggers_.assign(triggerNames_.size(), 0);
    Reset();
}

void Animator::Start() {
    if (!controller_) return;
    const auto& states = controller_->states();
    for (std::size_t i = 0; i < states.size() && i < bindings_.size(); ++i)
        if (states[i].clip) bindings_[i].Prepare(*states[i].clip, transform());
}

void Animator::Reset() {
    ++changes_;
    std::fill(triggers_.begin(), triggers_.end(), 0);
    fade_ = Fade{};
    time_ = 0.0f;
    fresh_ = true;
    // A controller without states also gives -1, on which LateUpdate does nothing.
    current_ = controller_ && !controller_->states().empty() ? controller_->entryState() : -1;
}

int Animator::TriggerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < triggerNames_.size(); ++i)
        if (triggerNames_[i] == name) return static_cast<int>(i);
    return -1;
}

void Animator::SetTrigger(std::string_view name) {
    const int index = TriggerIndex(name);
    if (index < 0) {
        Log::Write("Animator on ", gameObject().name, ": no trigger named ", name);
        return;
    }
    triggers_[static_cast<std::size_t>(index)] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    const int index = TriggerIndex(name);
    if (index >= 0) triggers_[static_cast<std::size_t>(index)] = 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = TriggerIndex(name);
    return index >= 0 && triggers_[static_cast<std::size_t>(index)] != 0;
}

int Animator::RequireState(std::string_view name) const {
    const int index = controller_ ? controller_->FindState(name) : -1;
    if (index < 0) Log::Write("Animator on ", gameObject().name, ": no state named ", name);
    return index;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    const int index = RequireState(state);
    if (index < 0) return false;
    // The start is given in passes and stored in seconds: 0.5 of a 2 second clip enters at 1
    // second. A state without a clip counts as one second long.
    Enter(index, normalizedTime * State(index).length(), 0.0f);
    return true;
}

bool Animator::CrossFade(std::string_view state, float seconds) {
    const int index = RequireState(state);
    if (index < 0) return false;
    Enter(index, 0.0f, seconds);
    return true;
}

void Animator::Enter(int state, float time, float fadeSeconds) {
    ++changes_;
    // Only one outgoing state is kept. A fade begun during another drops the older one and fades
    // out the state that was current, from the time it had reached.
    if (fadeSeconds > 0.0f && current_ >= 0) {
        fade_ = Fade{current_, time_, 0.0f, fadeSeconds};
    } else {
        fade_ = Fade{};
    }
    current_ = state;
    time_ = time;
    fresh_ = true;
}

bool Animator::IsInState(std::string_view name) const { return current_ >= 0 && State(current_).name == name; }

std::string_view Animator::currentStateName() const {
    return current_ >= 0 ? std::string_view(State(current_).name) : std::string_view();
}

float Animator::normalizedTime() const { return current_ >= 0 ? time_ / State(current_).length() : 0.0f; }

void Animator::Rebind() {
    for (ClipBinding& binding : bindings_) binding.Invalidate();
}

void Animator::OnDisable() {
    if (!keepStateOnDisable) Reset();
}

void Animator::LateUpdate() {
    if (current_ < 0) return;
    const TimeState& clock = engine().time();
    const float frame = updateMode == AnimatorUpdateMode::UnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime;
    if (Step(frame * speed)) Pose();
}

bool Animator::Step(float deltaTime) {
    const AnimatorState& state = State(current_);
    PlaybackStep step;
    if (fresh_) {
        // A state just entered gets a step of no width, so its starting pose is seen before it
        // moves. The flag is set only for a start at exactly 0, so entering half way does not
        // count as passing the start.
        step = {time_, time_, time_ == 0.0f};
        fresh_ = false;
    } else {
        step = {time_, time_ + deltaTime * state.speed, false};
        time_ = step.to;
    }
    if (fade_.state >= 0) {
        // The outgoing clip keeps moving at its own state's speed while it fades. The fade itself
        // runs on the animator's time alone: at animator speed 2, a 0.3 second fade is over after
        // 0.15 seconds of frame time.
        fade_.time += deltaTime * State(fade_.state).speed;
        fade_.elapsed += deltaTime;
        if (fade_.elapsed >= fade_.duration) fade_ = Fade{};
    }

    std::uint32_t before = changes_;
    if (!SendEvents(state, step, before)) return false;
    if (changes_ != before) return true;  // a handler moved the machine: its word stands

    // Reaching this point means changes_ is untouched, so the controller was not replaced and
    // `state` still refers to a live state.
    const float length = state.length();
    // Times become passes here: with length 2, a step from 1.8 to 2.2 seconds is 0.9 to 1.1.
    const int taken = ReadyTransition(step.from / length, step.to / length);
    if (taken < 0) return true;
    const AnimatorTransition& transition = controller_->transitions()[static_cast<std::size_t>(taken)];
    // Only the trigger of the transition taken is used up; others stay set. It is cleared before
    // the entry events go out, so a handler that sets it again has it kept for a later update.
    if (const int trigger = transitionTriggers_[static_cast<std::size_t>(taken)]; trigger >= 0)
        triggers_[static_cast<std::size_t>(trigger)] = 0;
    Enter(transition.to, 0.0f, transition.duration);

    // The state entered shows its first pose in this update; it moves on from the next.
    fresh_ = false;
    // Enter has just raised changes_, so the count is saved afresh; with the old value the first
    // entry event would look like a takeover and end the sending.
    before = changes_;
    return SendEvents(State(current_), PlaybackStep{0.0f, 0.0f, true}, before);
}

bool Animator::SendEvents(const AnimatorState& state, const PlaybackStep& step, std::uint32_t changesBefore) {
    const AnimatorControllerPtr keep = controller_;  // a handler may replace the controller
    const WrapMode mode = state.loop ? WrapMode::Loop : WrapMode::Once;
    bool live = true;
    // Two things end the sending. If the component was switched off, SendEvents returns false and
    // no pose follows; if a handler changed the state, the remaining events of the old one are
    // dropped but the result stays true.
    auto send = [&](const AnimationEvent& event) {
        gameObject().SendMessage(event.function, MessageArg(std::in_place_type<float>, event.floatParameter));
        live = isActiveAndEnabled();
        return live && changes_ == changesBefore;
    };
    if (state.clip) VisitPassedEvents(state.clip->events, state.clip->length, mode, step, send);
    if (live && changes_ == changesBefore) VisitPassedEvents(state.events, state.length(), mode, step, send);
    return live;
}

int Animator::ReadyTransition(float fromNormalized, float toNormalized) const {
    const auto& transitions = controller_->transitions();
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        if (t.from != AnimatorTransition::kAnyState) continue;
        // Without this test, an any-state transition with no trigger and no exit time would enter
        // its own target again on every update.
        if (!t.canTransitionToSelf && t.to == current_) continue;
        if (Ready(i, fromNormalized, toNormalized)) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        if (transitions[i].from == current_ && Ready(i, fromNormalized, toNormalized)) return static_cast<int>(i);
    }
    return -1;
}

bool Animator::Ready(std::size_t index, float fromNormalized, float toNormalized) const {
    const int trigger = transitionTriggers_[index];
    if (trigger >= 0 && !triggers_[static_cast<std::size_t>(trigger)]) return false;
    const AnimatorTransition& t = controller_->transitions()[index];
    if (!t.hasExitTime) return true;
    // Counts crossings of the exit time, not whether it has been reached. With exitTime 0.75, a
    // step from 0.7 to 0.8 goes from floor -1 to 0 and is ready, while 0.8 to 0.9 stays at 0 and
    // is not. A trigger set after the crossing therefore waits for the next pass.
    if (State(current_).loop && t.exitTime < 1.0f) {
        // Some pass k reaches k + exitTime within this step.
        return std::floor(toNormalized - t.exitTime) > std::floor(fromNormalized - t.exitTime);
    }
    // This stays true once reached, so a trigger set later is used at once. For a looping state,
    // an exitTime of 2 means after two full passes.
    return toNormalized >= t.exitTime;
}

void Animator::Pose() {
    Transform& root = transform();
    float weight = 1.0f;
    // The outgoing pose goes in first at full weight and the current clip is blended over it, so
    // the two calls cannot be swapped: 0.1 seconds into a 0.4 second fade, the new clip has weight
    // 0.25. The division is sound because Enter starts a fade only for a positive duration.
    if (fade_.state >= 0) {
        const AnimatorState& out = State(fade_.state);
        if (out.clip) {
            const WrapMode mode = out.loop ? WrapMode::Loop : WrapMode::ClampForever;
            bindings_[static_cast<std::size_t>(fade_.state)].Apply(*out.clip, root, out.clip->WrapTime(fade_.time, mode));
        }
        weight = std::clamp(fade_.elapsed / fade_.duration, 0.0f, 1.0f);
    }
    const AnimatorState& state = State(current_);
    if (!state.clip) return;
    // Time keeps growing past the end of a state that does not loop; clamping it holds the last
    // pose.
    const WrapMode mode = state.loop ? WrapMode::Loop : WrapMode::ClampForever;
    bindings_[static_cast<std::size_t>(current_)].Apply(*state.clip, root, state.clip->WrapTime(time_, mode), weight);
}

}  // namespace engine
