#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationState.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace engine {

struct PlaybackStep;

// Plays named clips on the object it sits on and on its parts (curve paths are below this
// object). Each clip has an AnimationState; Play() shows one clip, CrossFade() blends into it.
//
// Playback advances in LateUpdate by game time (Time::deltaTime, so it pauses at time scale 0)
// times the state's speed, after every Update has had its say: a clip played in Update is shown
// in the same frame, at its start time, and moves from the next frame on. Game code that must
// override a pose does so in a LateUpdate that runs later, or with Sample().
//
// Wrap modes: Once stops at the end (showing the last pose) and rewinds, so isPlaying() turns
// false and the next Play() starts over; Loop and PingPong go on; ClampForever holds the last
// pose and still counts as playing. Clip events are sent to this object (SendMessage with the
// event's float) when playback passes their time, once per pass of a loop.
class Animation : public Behaviour<Animation> {
public:
    // Clip played by Play() and, with playAutomatically, at Start.
    std::string defaultClip;
    bool playAutomatically = true;

    // Adds a clip under its own name or another; a clip of the same name is replaced.
    // The reference stays valid as long as the component.
    AnimationState& AddClip(AnimationClipPtr clip);
    AnimationState& AddClip(AnimationClipPtr clip, std::string name);
    int clipCount() const { return static_cast<int>(states_.size()); }
    const std::deque<AnimationState>& states() const { return states_; }

    // Null when there is no clip of that name.
    AnimationState* GetState(std::string_view name);
    const AnimationState* GetState(std::string_view name) const;
    // Throws std::out_of_range when there is no clip of that name.
    AnimationState& operator[](std::string_view name);

    // Plays the clip from where its state stands (no rewind; a clip already playing goes on)
    // and stops every other clip, leaving their times. False when there is no such clip.
    bool Play(std::string_view name);
    bool Play();  // the default clip
    // Rewinds the clip, then plays it as Play() does.
    bool PlayFromStart(std::string_view name);
    // Fades the clip in and every other playing clip out over `fadeLength` seconds, blending
    // their poses linearly; faded-out clips stop where they are.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stopping rewinds; the pose stays as last shown.
    void Stop();
    void Stop(std::string_view name);
    // Back to time 0; a playing clip shows its first pose (and its events at 0) next update.
    void Rewind();
    void Rewind(std::string_view name);

    bool IsPlaying(std::string_view name) const;
    bool isPlaying() const;

    // Poses the model now from the playing clips, without moving time or sending events.
    void Sample();
    // Looks every part up again on the next pose (after renaming parts or adding missing ones).
    void Rebind();

    void Start() override;
    void LateUpdate() override;

private:
    void Restart(AnimationState& state);
    // False when an event handler switched this component off.
    bool Advance(AnimationState& state, float deltaTime);
    bool SendEvents(AnimationState& state, const PlaybackStep& step, std::uint32_t changesBefore);
    static void Fade(AnimationState& state, float deltaTime);

    std::deque<AnimationState> states_;  // a deque keeps handed-out references valid
    // Counts calls that change playback, so that a step can tell an event handler took over.
    std::uint32_t changes_ = 0;
};

}  // namespace engine
