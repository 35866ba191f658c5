#pragma once
#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

// Owns the sound device of one engine, registered with it for as long as it lives.
class AudioSystem final : public EngineSystem {
public:
    using DeviceOpener = std::function<std::unique_ptr<AudioDevice>()>;

    // Headless engines get the null device. Otherwise the default sound output, and when
    // that cannot be opened the null device, so that the game still runs, silently.
    static std::unique_ptr<AudioSystem> Create(Engine& engine);
    // As above with another way to open the output (tests inject a failing one).
    static std::unique_ptr<AudioSystem> Create(Engine& engine, const DeviceOpener& openOutput);

    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The live system of the current engine, or of `engine`; null when it has none.
    static AudioSystem* Current();
    static AudioSystem* Of(const Engine& engine);
    // The live system with that serial; null once it is gone.
    static AudioSystem* Find(std::uint64_t serial);

    Engine& engine() const { return *engine_; }
    AudioDevice& device() const { return *device_; }
    // Distinguishes this system from earlier ones, even at the same address.
    std::uint64_t serial() const { return serial_; }

    // Gain over every sound (0..1), applied each frame.
    float listenerVolume = 1.0f;

    void Frame(float unscaledDeltaTime) override;

private:
    Engine* engine_;
    std::unique_ptr<AudioDevice> device_;
    std::uint64_t serial_;
    float appliedListenerVolume_ = 1.0f;
};

}  // namespace engine
