#pragma once
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

namespace engine {

// Sound through OpenAL Soft. Each voice is one AL source; a clip is uploaded to an AL
// buffer the first time it plays and reused while the clip lives.
class OpenALAudioDevice final : public AudioDevice {
public:
    // The system's default output; null when it cannot be opened (no sound card).
    static std::unique_ptr<OpenALAudioDevice> OpenDefault();
    // A device that mixes only when asked to (Render), needing no hardware; null when
    // the library lacks ALC_SOFT_loopback.
    static std::unique_ptr<OpenALAudioDevice> OpenLoopback(int frequency = 44100);

    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    bool isLoopback() const { return render_ != nullptr; }
    int frequency() const { return frequency_; }
    // Loopback only: mixes the next `frames` frames as interleaved stereo floats.
    void Render(float* stereo, int frames);
    std::size_t cachedClipCount() const { return buffers_.size(); }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void SetListenerVolume(float volume) override;

private:
    using RenderFunction = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);

    struct Voice {
        ALuint source = 0;  // 0: free slot
        // The clip whose buffer is attached; holding it keeps that buffer in the cache.
        std::shared_ptr<const AudioClip> clip;
    };
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    OpenALAudioDevice(ALCdevice* device, ALCcontext* context, int frequency, RenderFunction render);
    void MakeCurrent() const;
    ALuint Source(VoiceId voice) const;
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void DropDeadBuffers();

    ALCdevice* device_;
    ALCcontext* context_;
    int frequency_;
    RenderFunction render_;
    std::vector<Voice> voices_;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
};

}  // namespace engine
