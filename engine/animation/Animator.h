#pragma once
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PlaybackStep;

enum class AnimatorUpdateMode : std::uint8_t {
    Normal,        // game time: stops at time scale 0
    UnscaledTime,  // real time: pages and dialogs that move while the game is paused
};

// Runs an AnimatorController on the object it sits on: one current state whose clip poses the
// object and its parts, left along transitions fired by triggers and exit times.
//
// It advances in LateUpdate, after every Update, so a trigger set in Update is seen in the
// same frame. Per update: the current state moves by the frame time × speed × the state's
// speed, its events are sent (the clip's, then the state's own: SendMessage to this object with
// the event's float), then at most one transition is taken, any-state transitions first and
// otherwise in the order they were added. A state entered shows its first pose (and sends its
// events at time 0) at once and moves from the next update on. The current state is the target
// from the moment a transition is taken; a transition with a duration only fades the previous
// pose out, it does not delay the switch.
//
// Disabling the component or its object sends it back to the entry state with no trigger set,
// unless keepStateOnDisable; triggers set while it is off wait for it.
class Animator : public Behaviour<Animator> {
public:
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    // Starts the controller's entry state with no trigger set (null: nothing runs).
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }

    // A trigger stays set until a transition uses it or it is reset. Unknown names are reported.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Jumps into a state now, without fade; false (and a report) for an unknown state.
    bool Play(std::string_view state, float normalizedTime = 0.0f);
    // Switches to a state from its start, fading the current pose out over `seconds`.
    bool CrossFade(std::string_view state, float seconds);

    bool IsInState(std::string_view name) const;
    std::string_view currentStateName() const;  // empty without a controller
    int currentState() const { return current_; }  // index in the controller, -1 without one
    // Of the current state; counts passes of a loop (1.5: half way through the second).
    float normalizedTime() const;
    bool isInTransition() const { return fade_.state >= 0; }

    // Looks every part up again on the next pose (after renaming parts or adding missing ones).
    void Rebind();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Fade {
        int state = -1;  // the state fading out, -1 when none
        float time = 0.0f;
        float elapsed = 0.0f;
        float duration = 0.0f;
    };

    const AnimatorState& State(int index) const { return controller_->states()[static_cast<std::size_t>(index)]; }
    void Reset();
    void Enter(int state, float time, float fadeSeconds);
    // False when an event handler switched this component off.
    bool Step(float deltaTime);
    bool SendEvents(const AnimatorState& state, const PlaybackStep& step, std::uint32_t changesBefore);
    int ReadyTransition(float fromNormalized, float toNormalized) const;
    bool Ready(std::size_t transition, float fromNormalized, float toNormalized) const;
    void Pose();
    int TriggerIndex(std::string_view name) const;
    int RequireState(std::string_view name) const;  // reports an unknown name

    AnimatorControllerPtr controller_;
    std::vector<std::string> triggerNames_;
    std::vector<int> transitionTriggers_;  // per transition: index in triggers_, -1 for none
    std::vector<char> triggers_;
    std::vector<ClipBinding> bindings_;  // per state
    int current_ = -1;
    float time_ = 0.0f;  // seconds into the current state (after speeds); grows past its length
    bool fresh_ = false;  // entered since the last update: shown where it starts before it moves
    Fade fade_;
    // Counts calls that change the state, so that a step can tell an event handler took over.
    std::uint32_t changes_ = 0;
};

}  // namespace engine
