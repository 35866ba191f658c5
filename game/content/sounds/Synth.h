#pragma once
#include <cstdint>
#include <vector>

// A small additive synthesiser: every game sound is a list of tones mixed into one buffer.
namespace sound {

constexpr int kRate = 22050;  // mono; plenty for a phone speaker and cheap to make

enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, Noise, Crackle };
enum class Filter : std::uint8_t { None, LowPass, BandPass, HighPass };

// One voice. Frequencies and cutoffs glide exponentially from the first value to the
// `...End` value over the tone (0 = steady). For Crackle, `freq` is the rate of the bursts.
struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.0f;   // seconds into the sound
    float length = 0.1f;  // seconds, including a short fade that keeps the end click-free
    float freq = 440.0f;
    float freqEnd = 0.0f;
    float gain = 0.5f;
    float attack = 0.003f;
    float decay = 0.0f;  // seconds to fall to 1/e; 0 holds the level
    Filter filter = Filter::None;
    float cutoff = 0.0f;
    float cutoffEnd = 0.0f;
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // fraction of the frequency
};

using Buffer = std::vector<float>;

// Mixes the tone into `out` (grown when `grow`, else clipped to its length; a loop is
// sized up front so that nothing spills past its end). Returns how many samples it mixed: the
// measure of the work, which is about the same for every sample whatever the wave.
int Render(Buffer& out, const Tone& tone, std::uint32_t seed, bool grow = true);
// How many samples Render would mix into `out`, without mixing them.
int ToneSamples(const Buffer& out, const Tone& tone, bool grow = true);

// Scales to `peak` of full scale and rounds to 16 bits.
std::vector<std::int16_t> ToPcm(const Buffer& mix, float peak = 0.8f);

// ToPcm a piece at a time, with the same samples: a song's conversion alone is some 16 M
// instructions. The mix must outlive the conversion.
class PcmConversion {
public:
    PcmConversion(const Buffer& mix, float peak);
    // Converts up to `count` more samples; returns how many it did.
    std::size_t Convert(std::size_t count);
    bool done() const { return pcm_.size() == mix_.size(); }
    std::vector<std::int16_t> Take() { return std::move(pcm_); }

private:
    const Buffer& mix_;
    float scale_;
    std::vector<std::int16_t> pcm_;
};

float MidiToHz(float note);

}  // namespace sound
