#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// A device-side player of one clip at a time; each AudioSource owns one. 0 is no voice.
using VoiceId = std::uint32_t;

struct VoiceParams {
    float pitch = 1.0f;   // >= 0; 2 plays twice as fast and an octave up
    float volume = 1.0f;  // 0..1
    bool loop = false;
    bool mute = false;  // silent, but time runs on
    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

// Where sound goes: a real output (OpenAL) or nowhere (NullAudioDevice). Calls with a
// voice that was never created, or has been destroyed, are ignored.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // 0 when the device has no voice left (the reason is logged).
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Starts `clip` from its beginning, cutting off what the voice was playing.
    virtual void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    // Continues a paused voice; a stopped one stays stopped.
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetParams(VoiceId voice, const VoiceParams& params) = 0;

    // False while paused and once a non-looping clip has played to its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when stopped.
    virtual double Time(VoiceId voice) const = 0;

    // Gain applied to everything (0..1).
    virtual void SetListenerVolume(float volume) = 0;
};

}  // namespace engine
