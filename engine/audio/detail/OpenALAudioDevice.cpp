/*
 * Plays clips through OpenAL, with one AL source per voice and one AL buffer per clip, shared by
 * the voices that play it. Source() turns a voice id into an AL source and makes this device's
 * context current, so the voice methods go through it before any AL call. Play uploads a clip on
 * first use and attaches its buffer. Voices hold their clips strongly and the buffer cache holds
 * them weakly, so a buffer can be deleted once its clip has died. A loopback device renders into
 * memory on request instead of to an output.
 */
#include "engine/audio/detail/OpenALAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <AL/alext.h>

namespace engine {
namespace {

void ApplyParams(ALuint source, const VoiceParams& params) {
    alSourcef(source, AL_PITCH, params.pitch);
    // Muting only zeroes the gain; the source keeps running, so its time advances.
    alSourcef(source, AL_GAIN, params.mute ? 0.0f : params.volume);
    alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
}

ALCcontext* CreateContext(ALCdevice* device, const ALCint* attributes) {
    ALCcontext* context = alcCreateContext(device, attributes);
    // On failure the device is closed here, so callers just return and must not use it again.
    if (!context) alcCloseDevice(device);
    return context;
}

}  // namespace

OpenALAudioDevice::OpenALAudioDevice(ALCdevice* device, ALCcontext* context, int frequency, RenderFunction render)
    : device_(device), context_(context), frequency_(frequency), render_(render) {
    voices_.reserve(32);
    buffers_.reserve(64);
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenDefault() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = CreateContext(device, nullptr);
    if (!context) return nullptr;
    // No attributes were requested, so the rate is the implementation's choice and is read back.
    ALCint frequency = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &frequency);
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, frequency, nullptr));
}

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::OpenLoopback(int frequency) {
    // Loopback is an optional extension, so its presence is tested and its functions are fetched
    // at run time.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) return nullptr;
    ALCdevice* device = open(nullptr);
    if (!device) return nullptr;
    if (!supported(device, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        Log::Write("Audio: the loopback device cannot render float stereo at ", frequency, " Hz");
        alcCloseDevice(device);
        return nullptr;
    }
    // Pairs of key and value, ended by 0; the format matches the one just checked.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    ALCcontext* context = CreateContext(device, attributes);
    if (!context) return nullptr;
    return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(device, context, frequency, render));
}

OpenALAudioDevice::~OpenALAudioDevice() {
    MakeCurrent();
    // Sources go before buffers, because AL refuses to delete a buffer that is still attached. The
    // context must then be released and destroyed before its device can close.
    for (const Voice& v : voices_) {
        if (v.source) alDeleteSources(1, &v.source);
    }
    for (const auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Several devices may live at once (a game and a test's loopback device): AL calls go
// to the current context, so claim it first.
void OpenALAudioDevice::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void OpenALAudioDevice::Render(float* stereo, int frames) {
    // `stereo` needs room for two floats per frame, so 512 frames take 1024. Devices opened on a
    // real output have no render function and leave it untouched.
    if (render_ && frames > 0) render_(device_, stereo, frames);
}

// Returns 0 for an unknown or destroyed voice. Otherwise the context is current on return, which
// callers rely on.
ALuint OpenALAudioDevice::Source(VoiceId voice) const {
    if (voice == 0 || voice > voices_.size()) return 0;
    ALuint source = voices_[voice - 1].source;
    if (source) MakeCurrent();
    return source;
}

VoiceId OpenALAudioDevice::CreateVoice() {
    MakeCurrent();
    // AL keeps an error until it is read; an old one left here would make this creation look
    // failed.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (ALenum error = alGetError(); error != AL_NO_ERROR || source == 0) {
        Log::Write("Audio: no more sound sources (OpenAL error ", error, "); this source stays silent");
        return 0;
    }
    // Sources are not placed in the world: no panning, no distance attenuation.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        // Emptied slots are reused before the list grows, so an id is its slot index plus one and
        // other voices keep theirs.
        if (voices_[i].source == 0) {
            voices_[i].source = source;
            return static_cast<VoiceId>(i + 1);
        }
    }
    voices_.push_back(Voice{source, nullptr});
    return static_cast<VoiceId>(voices_.size());
}

void OpenALAudioDevice::DestroyVoice(VoiceId voice) {
    ALuint source = Source(voice);
    if (!source) return;
    alDeleteSources(1, &source);
    // The clip is let go only after its source is deleted, so its buffer is no longer attached
    // when it becomes eligible for dropping.
    voices_[voice - 1] = Voice{};
}

// Buffers of clips nobody holds any more; none is attached, since a voice holds its clip.
void OpenALAudioDevice::DropDeadBuffers() {
    // Called only before an upload, so a dead clip's buffer stays until another clip is uploaded
    // or the device is destroyed.
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

ALuint OpenALAudioDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers_.find(clip.get());
    // The key is an address, which a later clip may reuse. An expired reference locks to null and
    // so fails the comparison.
    if (it != buffers_.end() && it->second.clip.lock() == clip) return it->second.buffer;
    // A new clip (or a new one at a dead clip's address): upload it.
    DropDeadBuffers();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const auto& samples = clip->data();
    // AL wants the size in bytes: 1000 stereo frames are 2000 samples, or 4000 bytes.
    alBufferData(buffer, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->frequency());
    if (ALenum error = alGetError(); error != AL_NO_ERROR) {
        Log::Write("Audio: clip '", clip->name(), "' could not be uploaded (OpenAL error ", error, ")");
        // Nothing is cached after a failure, so the next Play tries the upload again.
        if (buffer) alDeleteBuffers(1, &buffer);
        return 0;
    }
    // A dead entry at this address was removed above along with its buffer, so the assignment
    // overwrites no live buffer name.
    buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
}

void OpenALAudioDevice::Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) {
    ALuint source = Source(voice);
    if (!source || !clip) return;
    ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    Voice& v = voices_[voice - 1];
    // AL rejects a new buffer on a playing or paused source. Stopping also makes a paused source
    // start from the beginning, where alSourcePlay alone would continue it.
    alSourceStop(source);
    if (v.clip != clip) {
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        // Replacing the reference may free the old clip, so it comes after the source has switched
        // buffers.
        v.clip = clip;
    }
    ApplyParams(source, params);
    alSourcePlay(source);
}

void OpenALAudioDevice::Stop(VoiceId voice) {
    if (ALuint source = Source(voice)) alSourceStop(source);
}

void OpenALAudioDevice::Pause(VoiceId voice) {
    if (ALuint source = Source(voice)) alSourcePause(source);
}

void OpenALAudioDevice::Resume(VoiceId voice) {
    ALuint source = Source(voice);
    if (!source) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // alSourcePlay would restart a playing source and start a stopped one, so only a paused one
    // may get it.
    if (state == AL_PAUSED) alSourcePlay(source);
}

void OpenALAudioDevice::SetParams(VoiceId voice, const VoiceParams& params) {
    if (ALuint source = Source(voice)) ApplyParams(source, params);
}

bool OpenALAudioDevice::IsPlaying(VoiceId voice) const {
    ALuint source = Source(voice);
    if (!source) return false;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // AL itself moves a non-looping source to stopped at its end, so no length check is needed.
    return state == AL_PLAYING;
}

double OpenALAudioDevice::Time(VoiceId voice) const {
    ALuint source = Source(voice);
    if (!source) return 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioDevice::SetListenerVolume(float volume) {
    // The gain belongs to the context's listener, and with no voice involved Source() has not
    // claimed the context.
    MakeCurrent();
    alListenerf(AL_GAIN, volume);
}

}  // namespace engine
