/*
 * Builds the state machine data that animators run. States are added first, because transitions
 * and the entry state name them and are stored as indices, which stay right since states are only
 * ever appended. Unknown, empty or repeated names throw while the controller is being built.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace engine {

AnimatorState& AnimatorState::AddEvent(float time, std::string function, float parameter) {
    // Keeps the events sorted by time; those at the same time stay in the order they were added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, std::move(function), parameter});
    return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr clip, float speed, bool loop) {
    // Both checks run before anything is appended, so a throw leaves the controller as it was.
    if (name.empty()) throw std::invalid_argument("AnimatorController: a state needs a name");
    if (FindState(name) >= 0) throw std::invalid_argument("AnimatorController: two states named " + name);
    AnimatorState& state = states_.emplace_back();
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    state.loop = loop;
    return state;
}

AnimatorTransition& AnimatorController::AddTransition(std::string_view from, std::string_view to) {
    // The source is looked up before the transition is appended; otherwise an unknown name would
    // throw but leave an any-state transition behind.
    const int source = RequireState(from);
    AnimatorTransition& transition = AddAnyStateTransition(to);
    transition.from = source;
    return transition;
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string_view to) {
    const int target = RequireState(to);
    AnimatorTransition& transition = transitions_.emplace_back();
    transition.to = target;
    return transition;
}

void AnimatorController::SetEntryState(std::string_view name) { entry_ = RequireState(name); }

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::RequireState(std::string_view name) const {
    const int index = FindState(name);
    if (index < 0) throw std::invalid_argument("AnimatorController: no state named " + std::string(name));
    return index;
}

std::vector<std::string> AnimatorController::TriggerNames() const {
    std::vector<std::string> names;
    for (const AnimatorTransition& transition : transitions_) {
        if (transition.trigger.empty()) continue;
        // Transitions may share a trigger, and it is listed once. The position in this list
        // becomes the trigger's index in an Animator.
        if (std::find(names.begin(), names.end(), transition.trigger) == names.end()) names.push_back(transition.trigger);
    }
    return names;
}

}  // namespace engine
