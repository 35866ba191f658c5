#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Immutable PCM sound: interleaved signed 16-bit samples, mono or stereo.
class AudioClip {
public:
    // Null (and a logged line) when the data cannot be a sound: no samples, a channel
    // count other than 1 or 2, a rate that is not positive, or a partial last frame.
    static std::shared_ptr<const AudioClip> Create(std::string name, std::vector<std::int16_t> samples,
                                                   int channels, int frequency);

    const std::string& name() const { return name_; }
    const std::vector<std::int16_t>& data() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    std::size_t frameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const { return static_cast<double>(frameCount()) / frequency_; }

private:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int frequency)
        : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), frequency_(frequency) {}

    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    int frequency_;
};

}  // namespace engine
