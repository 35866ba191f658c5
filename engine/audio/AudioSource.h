#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// Plays a clip through the engine's AudioSystem; silent when the engine has none.
// Changes of pitch, volume, loop and mute reach a playing sound by the end of the frame;
// a new clip is used from the next Play. Disabling or destroying the source stops it.
class AudioSource : public Behaviour<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not the playback.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;
    float pitch = 1.0f;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays whenever the source becomes enabled

    // From the beginning of `clip`, with the current settings; nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    VoiceParams Params() const;
    // The device holding this source's voice; null when it has none or the system is gone.
    AudioDevice* Device() const;
    void ReleaseVoice();

    std::uint64_t systemSerial_ = 0;
    VoiceId voice_ = 0;
    VoiceParams applied_;
};

}  // namespace engine
