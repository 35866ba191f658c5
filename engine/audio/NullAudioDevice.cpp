/*
 * Simulates playback with arithmetic on a clock instead of sound. A playing voice stores a clip
 * position and the clock value it was true at, and queries work out the present position from
 * these. No tick runs, so a finished clip is noticed only when a query or a change looks at it.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

#include <cmath>

namespace engine {

const std::string& NullAudioDevice::PlayRecord::clipName() const { return clip->name(); }

NullAudioDevice::NullAudioDevice() : NullAudioDevice(&Time::unscaledTimeAsDouble) {}

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {
    voices_.reserve(32);
    plays_.reserve(256);
}

NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) {
    // Ids are slot index plus one, so id 1 is voices_[0]; 0 must be refused before the subtraction
    // wraps.
    if (voice == 0 || voice > voices_.size()) return nullptr;
    Voice& v = voices_[voice - 1];
    return v.state == State::Free ? nullptr : &v;
}

const NullAudioDevice::Voice* NullAudioDevice::Find(VoiceId voice) const {
    return const_cast<NullAudioDevice*>(this)->Find(voice);
}

double NullAudioDevice::Position(const Voice& v, double now) const {
    if (v.state != State::Playing) return v.position;
    // Position 1 at clock 10 with pitch 1.5 gives 1 + 2 * 1.5 = 4 at clock 12.
    return v.position + (now - v.since) * v.params.pitch;
}

bool NullAudioDevice::Ended(const Voice& v, double now) const {
    return v.state == State::Playing && !v.params.loop && Position(v, now) >= v.clip->lengthSeconds();
}

// Must run before params change: two seconds played at pitch 1 would otherwise count as four once
// pitch becomes 2.
void NullAudioDevice::Settle(Voice& v, double now) {
    if (v.state != State::Playing) return;
    if (Ended(v, now)) {
        // A finished clip is stopped for good here, so switching loop on afterwards does not
        // revive it.
        v.state = State::Stopped;
        v.position = 0.0;
    } else {
        double position = Position(v, now);
        // Five seconds into a two-second loop becomes 1.
        v.position = v.params.loop ? std::fmod(position, v.clip->lengthSeconds()) : position;
    }
    v.since = now;
}

VoiceId NullAudioDevice::CreateVoice() {
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        // Freed ids are handed out again, so an owner must forget its id after destroying the
        // voice.
        if (voices_[i].state == State::Free) {
            voices_[i].state = State::Stopped;
            return static_cast<VoiceId>(i + 1);
        }
    }
    voices_.emplace_back().state = State::Stopped;
    return static_cast<VoiceId>(voices_.size());
}

void NullAudioDevice::DestroyVoice(VoiceId voice) {
    if (Voice* v = Find(voice)) *v = Voice{};
}

void NullAudioDevice::Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v || !clip) return;
    const double now = clock_();
    v->state = State::Playing;
    v->clip = clip;
    v->params = params;
    v->position = 0.0;
    v->since = now;
    // A long headless run keeps the most recent plays only.
    if (plays_.size() >= kMaxPlayRecords) plays_.erase(plays_.begin(), plays_.begin() + kMaxPlayRecords / 2);
    plays_.push_back(PlayRecord{clip, params.pitch, params.volume, params.loop, params.mute, now});
}

void NullAudioDevice::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = State::Stopped;
        v->position = 0.0;
    }
}

void NullAudioDevice::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    Settle(*v, clock_());
    // Settle may just have stopped a finished clip; pausing that one would let Resume start it
    // again.
    if (v->state == State::Playing) v->state = State::Paused;
}

void NullAudioDevice::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || v->state != State::Paused) return;
    v->state = State::Playing;
    // Counting restarts from now, which leaves the paused time out of the position.
    v->since = clock_();
}

void NullAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    Voice* v = Find(voice);
    if (!v) return;
    Settle(*v, clock_());
    v->params = params;
}

bool NullAudioDevice::IsPlaying(VoiceId voice) const {
    const Voice* v = Find(voice);
    // The state stays Playing past the end until Settle runs, hence the extra check.
    return v && v->state == State::Playing && !Ended(*v, clock_());
}

double NullAudioDevice::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v || v->state == State::Stopped) return 0.0;
    // One clock reading serves both the end check and the position, so they cannot disagree.
    const double now = clock_();
    if (Ended(*v, now)) return 0.0;
    double position = Position(*v, now);
    return v->params.loop ? std::fmod(position, v->clip->lengthSeconds()) : position;
}

int NullAudioDevice::playingCount() const {
    int count = 0;
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        if (IsPlaying(static_cast<VoiceId>(i + 1))) ++count;
    }
    return count;
}

}  // namespace engine
