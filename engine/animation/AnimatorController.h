#pragma once
#include "engine/animation/AnimationClip.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One state of an animator: a clip (or none) and how it plays.
struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // none: the state poses nothing and lasts one second
    float speed = 1.0f;
    bool loop = false;  // else the state holds the clip's last pose once through
    // Methods called by name on the object at clip times, besides the clip's own events.
    std::vector<AnimationEvent> events;

    AnimatorState& AddEvent(float time, std::string function, float parameter = 0.0f);
    // Seconds of one pass.
    float length() const { return clip && clip->length > 0.0f ? clip->length : 1.0f; }
};

// A way out of a state (or of any state). It is taken when its trigger is set (if it names
// one) and the source has reached its exit time (if it has one); a transition with neither
// is taken at once. The trigger it uses is consumed.
struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;  // state index
    int to = 0;
    std::string trigger;  // empty: no trigger needed
    bool hasExitTime = false;
    // Normalised time of the source. Looping sources below 1 pass it on every loop; otherwise
    // it holds once reached.
    float exitTime = 1.0f;
    float duration = 0.0f;  // seconds of cross-fade into the target; 0 cuts
    bool canTransitionToSelf = true;  // for any-state transitions into the current state

    AnimatorTransition& OnTrigger(std::string name) {
        trigger = std::move(name);
        return *this;
    }
    AnimatorTransition& AtExitTime(float normalizedTime) {
        hasExitTime = true;
        exitTime = normalizedTime;
        return *this;
    }
    AnimatorTransition& WithDuration(float seconds) {
        duration = seconds;
        return *this;
    }
};

// Data of a state machine that Animators run: states, transitions and the entry state (the
// first state added unless set). Built once, then shared read-only between animators:
//   auto dialog = std::make_shared<AnimatorController>();
//   dialog->AddState("Closed", closedClip);
//   dialog->AddState("Open", openClip);
//   dialog->AddTransition("Closed", "Open").OnTrigger("TriOpen");
//   dialog->AddAnyStateTransition("Closed").OnTrigger("TriClose").WithDuration(0.1f);
// References returned by the Add functions stay valid as the controller grows.
class AnimatorController {
public:
    std::string name;

    // Throws std::invalid_argument for an empty or repeated name.
    AnimatorState& AddState(std::string name, AnimationClipPtr clip = nullptr, float speed = 1.0f, bool loop = false);
    // Throws std::invalid_argument for an unknown state.
    AnimatorTransition& AddTransition(std::string_view from, std::string_view to);
    AnimatorTransition& AddAnyStateTransition(std::string_view to);
    void SetEntryState(std::string_view name);

    int entryState() const { return entry_; }
    int FindState(std::string_view name) const;  // -1 when none
    const std::deque<AnimatorState>& states() const { return states_; }
    // In the order they were added; the animator tries any-state transitions first.
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    // Every trigger a transition names, once each, in order of first use.
    std::vector<std::string> TriggerNames() const;

private:
    int RequireState(std::string_view name) const;

    std::deque<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;
    int entry_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace engine
