/*
 * Checks raw samples before they become a shared clip, so that code dividing by the channel count,
 * the rate or the length never meets zero.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::Create(std::string name, std::vector<std::int16_t> samples,
                                                   int channels, int frequency) {
    const char* problem = nullptr;
    if (channels != 1 && channels != 2) {
        problem = "the channel count must be 1 or 2";
    } else if (frequency <= 0) {
        problem = "the sample rate must be positive";
    } else if (samples.empty()) {
        problem = "it has no samples";
    } else if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        // Five stereo samples give 5 % 2 = 1, a frame with no right channel.
        problem = "the sample count is not a multiple of the channel count";
    }
    if (problem) {
        Log::Write("AudioClip '", name, "' was not created: ", problem, " (channels ", channels, ", rate ",
                   frequency, ", samples ", samples.size(), ")");
        return nullptr;
    }
    // The constructor is private, which std::make_shared could not call, hence the plain new.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, frequency));
}

}  // namespace engine
