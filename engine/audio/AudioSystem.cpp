/*
 * Chooses a sound device for an engine and keeps a list of live systems, through which sources
 * find theirs by engine or by serial. The constructor joins both the engine and that list, and the
 * destructor leaves both before the device goes. Each frame passes on the listener volume if it
 * changed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/detail/OpenALAudioDevice.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<AudioSystem*>& LiveSystems() {
    static std::vector<AudioSystem*> live;
    return live;
}

// Starts at 1 because a source uses serial 0 for having no voice.
std::uint64_t nextSerial = 1;

std::unique_ptr<AudioDevice> MakeNullDevice(Engine& engine) {
    // The clock holds the engine by reference, so the engine must outlive the device.
    return std::make_unique<NullAudioDevice>([&engine] { return engine.time().unscaledTime; });
}

}  // namespace

std::unique_ptr<AudioSystem> AudioSystem::Create(Engine& engine) {
    return Create(engine, [] { return std::unique_ptr<AudioDevice>(OpenALAudioDevice::OpenDefault()); });
}

std::unique_ptr<AudioSystem> AudioSystem::Create(Engine& engine, const DeviceOpener& openOutput) {
    std::unique_ptr<AudioDevice> device;
    if (!engine.options().headless) {
        device = openOutput();
        if (!device) Log::Line("Audio: no sound output could be opened; the game runs without sound");
    }
    if (!device) device = MakeNullDevice(engine);
    return std::make_unique<AudioSystem>(engine, std::move(device));
}

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device)
    : engine_(&engine), device_(std::move(device)), serial_(nextSerial++) {
    // Covers direct construction with a null pointer; device() dereferences without a check.
    if (!device_) device_ = MakeNullDevice(engine);
    engine_->AddSystem(this);
    LiveSystems().push_back(this);
}

AudioSystem::~AudioSystem() {
    std::erase(LiveSystems(), this);
    engine_->RemoveSystem(this);
}

AudioSystem* AudioSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? Of(*engine) : nullptr;
}

AudioSystem* AudioSystem::Of(const Engine& engine) {
    const auto& live = LiveSystems();
    // Searches from the newest, so the latest system wins if an engine has several.
    auto it = std::find_if(live.rbegin(), live.rend(), [&](const AudioSystem* s) { return s->engine_ == &engine; });
    return it == live.rend() ? nullptr : *it;
}

AudioSystem* AudioSystem::Find(std::uint64_t serial) {
    for (AudioSystem* s : LiveSystems()) {
        if (s->serial_ == serial) return s;
    }
    return nullptr;
}

void AudioSystem::Frame(float) {
    float volume = std::clamp(listenerVolume, 0.0f, 1.0f);
    // Starts out equal at 1, so an untouched volume never reaches the device.
    if (volume != appliedListenerVolume_) {
        device_->SetListenerVolume(volume);
        appliedListenerVolume_ = volume;
    }
}

}  // namespace engine
