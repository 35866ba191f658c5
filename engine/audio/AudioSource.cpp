/*
 * Turns a component's settings into calls on one device voice, created at the first Play and kept
 * until the source is destroyed or plays in another system. The voice is remembered with its
 * system's serial, and each call looks that system up afresh, so a source may outlive it.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {

// voice_ and systemSerial_ stay 0, so the copy creates its own voice; sharing one would let either
// source destroy it for both.
AudioSource::AudioSource(const AudioSource& other)
    : Behaviour<AudioSource>(other),
      clip(other.clip),
      pitch(other.pitch),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

// The engine calls OnDestroy for every source that woke; this covers the others.
AudioSource::~AudioSource() { ReleaseVoice(); }

VoiceParams AudioSource::Params() const {
    // Devices cannot play backwards, and a gain above 1 would clip.
    return VoiceParams{std::max(pitch, 0.0f), std::clamp(volume, 0.0f, 1.0f), loop, mute};
}

AudioDevice* AudioSource::Device() const {
    if (voice_ == 0) return nullptr;
    AudioSystem* system = AudioSystem::Find(systemSerial_);
    return system ? &system->device() : nullptr;
}

void AudioSource::ReleaseVoice() {
    // Device() reads both fields, so they are cleared afterwards; a second call then finds no
    // voice and does nothing.
    if (AudioDevice* device = Device()) device->DestroyVoice(voice_);
    voice_ = 0;
    systemSerial_ = 0;
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Write("AudioSource on '", gameObject().name, "' cannot play while disabled");
        return;
    }
    AudioSystem* system = AudioSystem::Of(engine());
    if (!system) return;
    // Serials start at 1, so this also holds for a source without a voice. A voice from another
    // live system is destroyed there first.
    if (system->serial() != systemSerial_) {
        ReleaseVoice();
        voice_ = system->device().CreateVoice();
        // systemSerial_ is still 0 here, so the next Play tries again.
        if (voice_ == 0) return;
        systemSerial_ = system->serial();
    }
    applied_ = Params();
    system->device().Play(voice_, clip, applied_);
}

void AudioSource::Stop() {
    if (AudioDevice* device = Device()) device->Stop(voice_);
}

void AudioSource::Pause() {
    if (AudioDevice* device = Device()) device->Pause(voice_);
}

void AudioSource::UnPause() {
    if (AudioDevice* device = Device()) device->Resume(voice_);
}

bool AudioSource::isPlaying() const {
    AudioDevice* device = Device();
    return device && device->IsPlaying(voice_);
}

float AudioSource::time() const {
    AudioDevice* device = Device();
    return device ? static_cast<float>(device->Time(voice_)) : 0.0f;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoice(); }

void AudioSource::LateUpdate() {
    AudioDevice* device = Device();
    if (!device) return;
    VoiceParams params = Params();
    // Compares clamped values: raising volume from 1.5 to 2 sends nothing, since both give 1.
    if (params != applied_) {
        device->SetParams(voice_, params);
        applied_ = params;
    }
}

}  // namespace engine
