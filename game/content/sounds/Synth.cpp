/*
 * Turns Tone descriptions into sound by adding each tone's samples to a shared float mix, then
 * scaling the finished mix to 16-bit PCM. Each sample passes through an oscillator, an optional
 * filter and an envelope before it is summed, so tones may overlap. Rendering has to be complete
 * before a PcmConversion is built, because its scale comes from the loudest sample of the whole
 * mix.
 */
#include "game/content/sounds/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kFadeSamples = kRate / 200;  // 5 ms

// Per-sample factor of an exponential glide from `from` to `to` over `samples`.
float GlideStep(float from, float to, int samples) {
    // A zero at either end means no glide, so the value holds. Otherwise the last sample lands on
    // `to`: 100 to 400 over 3 samples gives a factor of 2, so 100, 200, 400.
    if (to <= 0.0f || from <= 0.0f || samples <= 1) return 1.0f;
    return std::pow(to / from, 1.0f / static_cast<float>(samples - 1));
}

struct Noise {
    std::uint32_t state;
    // -1..1, xorshift: cheap and the same on every platform.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

}  // namespace

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

int ToneSamples(const Buffer& out, const Tone& tone, bool grow) {
    const int first = static_cast<int>(std::lround(tone.start * kRate));
    const int count = static_cast<int>(std::lround(tone.length * kRate));
    if (count <= 0 || first < 0) return 0;
    // Without `grow` the tone is cut at the buffer's end: 300 samples starting at 900 in a buffer
    // of 1000 leave 100, and a start past the end leaves 0.
    return grow ? count : std::max(0, std::min(count, static_cast<int>(out.size()) - first));
}

int Render(Buffer& out, const Tone& tone, std::uint32_t seed, bool grow) {
    const int first = static_cast<int>(std::lround(tone.start * kRate));
    const int count = ToneSamples(out, tone, grow);
    if (count <= 0) return 0;
    // Reached only with `grow`, since otherwise the count already fits.
    if (out.size() < static_cast<std::size_t>(first + count)) out.resize(first + count, 0.0f);

    // The + 1 keeps seed 0 from giving state 0, where xorshift would stick.
    Noise noise{seed * 2654435761u + 1u};
    float freq = tone.freq;
    const float freqStep = GlideStep(tone.freq, tone.freqEnd, count);
    float cutoff = tone.cutoff;
    const float cutoffStep = GlideStep(tone.cutoff, tone.cutoffEnd, count);
    // `decay` is the time in seconds for the level to fall to 1/e, about 0.37; zero holds it
    // steady.
    const float decayStep = tone.decay > 0.0f ? std::exp(-1.0f / (tone.decay * kRate)) : 1.0f;
    const float attackSamples = std::max(1.0f, tone.attack * kRate);
    const float vibratoStep = kTwoPi * tone.vibratoHz / kRate;

    float phase = 0.0f;
    float vibratoPhase = 0.0f;
    float level = 1.0f;
    float gate = 1.0f;
    float low = 0.0f;
    float band = 0.0f;
    float* dst = out.data() + first;
    for (int i = 0; i < count; ++i) {
        float f = freq;
        if (tone.vibratoDepth > 0.0f) {
            f *= 1.0f + tone.vibratoDepth * std::sin(vibratoPhase);
            vibratoPhase += vibratoStep;
        }
        // Phase counts cycles and is accumulated, so glides and vibrato bend the pitch without a
        // jump in the wave.
        phase += f / kRate;
        const bool wrapped = phase >= 1.0f;
        phase -= std::floor(phase);

        float x = 0.0f;
        switch (tone.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: x = 4.0f * std::abs(phase - 0.5f) - 1.0f; break;
            case Wave::Square: x = phase < 0.5f ? 1.0f : -1.0f; break;
            case Wave::Saw: x = 2.0f * phase - 1.0f; break;
            case Wave::Noise: x = noise.Next(); break;
            case Wave::Crackle:
                // Noise let through in short random bursts: the ear hears splinters.
                if (wrapped) gate = noise.Next() > 0.3f ? 1.0f : 0.0f;
                // The gate is redrawn once per cycle of `freq` and opens on about 35% of draws.
                x = gate * noise.Next();
                break;
        }

        if (tone.filter != Filter::None) {
            // Chamberlin state-variable filter; the coefficient is capped where it stays stable.
            const float k = std::min(2.0f * std::sin(std::numbers::pi_v<float> * cutoff / kRate), 1.2f);
            constexpr float damping = 1.0f;
            // `low` and `band` carry over from sample to sample, and `high` needs the `low` just
            // updated.
            low += k * band;
            const float high = x - low - damping * band;
            band += k * high;
            x = tone.filter == Filter::LowPass ? low : tone.filter == Filter::BandPass ? band : high;
            cutoff *= cutoffStep;
        }

        const float attack = std::min(1.0f, static_cast<float>(i + 1) / attackSamples);
        // Reaches 0 on the tone's last sample, so even a cut tone ends without a click.
        const float fade = std::min(1.0f, static_cast<float>(count - 1 - i) / kFadeSamples);
        dst[i] += x * tone.gain * level * attack * fade;
        level *= decayStep;
        freq *= freqStep;
    }
    return count;
}

PcmConversion::PcmConversion(const Buffer& mix, float peak) : mix_(mix) {
    float loudest = 0.0f;
    for (float s : mix) loudest = std::max(loudest, std::abs(s));
    // With peak 0.8 and a loudest sample of 2.0, that sample becomes 26214. A silent mix gets
    // scale 0 instead of a division by zero.
    scale_ = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    pcm_.reserve(mix.size());
}

std::size_t PcmConversion::Convert(std::size_t count) {
    // The samples already in `pcm_` mark where this call resumes.
    const std::size_t from = pcm_.size(), to = std::min(mix_.size(), from + count);
    for (std::size_t i = from; i < to; ++i)
        pcm_.push_back(static_cast<std::int16_t>(std::clamp(std::lround(mix_[i] * scale_), -32767L, 32767L)));
    return to - from;
}

std::vector<std::int16_t> ToPcm(const Buffer& mix, float peak) {
    PcmConversion conversion(mix, peak);
    conversion.Convert(mix.size());
    return conversion.Take();
}

}  // namespace sound
