/*
 * Turns a list of clips into one byte string and back. Encoding writes the text header first, a
 * line per clip, and then the samples as byte pairs. Decoding moves a single view over the input,
 * cutting off what it has read, so the header lines have to be taken before the samples and the
 * samples in header order. The byte count is checked before samples are copied, and whether the
 * numbers make a sound is left to AudioClip::Create.
 */
#include "engine/audio/SoundBankFile.h"

#include "engine/core/TextFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr std::string_view kMagic = "zorbavel-sounds 1";
// Far above the game's sounds (a minute at 48 kHz stereo); keeps a damaged line from asking for gigabytes.
constexpr std::size_t kMaxSamples = 48000u * 2 * 600;
// Bounds the header array, which is sized from the count line before the clip lines have been
// read.
constexpr std::size_t kMaxClips = 10000;

// A space or control character in a name would break the clip's line into the wrong words. Without
// the cast, UTF-8 bytes from 0x80 up would be negative where char is signed, and would be refused
// as if below the space.
bool Printable(std::string_view name) {
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
    });
}

template <typename T>
bool Number(std::string_view word, T& value) {
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must fill the whole word: "44100x" parses as 44100 but stops before the x, so it
    // is refused. A value too large for T sets ec.
    return ec == std::errc() && end == word.data() + word.size();
}

// Takes the next line off `rest`; false when no line end is left.
bool NextLine(std::string_view& rest, std::string_view& line) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return false;
    line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

// Returns nullopt so that a caller can give the reason and fail in one statement.
std::nullopt_t Refuse(const std::string& why, std::string* error) {
    if (error) *error = "not a sound bank: " + why;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> EncodeSoundBank(const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    std::string out(kMagic);
    out += "\nsounds " + std::to_string(clips.size()) + "\n";
    for (const auto& clip : clips) {
        if (!clip || !Printable(clip->name())) return std::nullopt;
        out += clip->name() + " " + std::to_string(clip->channels()) + " " + std::to_string(clip->frequency()) + " " +
               std::to_string(clip->data().size()) + "\n";
    }
    for (const auto& clip : clips)
        for (std::int16_t s : clip->data()) {
            // Going through unsigned keeps the bit pattern of negative samples: -2 becomes 0xFFFE
            // and is written as FE, then FF.
            const auto u = static_cast<std::uint16_t>(s);
            out.push_back(static_cast<char>(u & 0xFF));
            out.push_back(static_cast<char>(u >> 8));
        }
    return out;
}

std::optional<std::vector<std::shared_ptr<const AudioClip>>> DecodeSoundBank(std::string_view bytes,
                                                                             std::string* error) {
    std::string_view rest = bytes, line;
    if (!NextLine(rest, line) || line != kMagic)
        return Refuse("it does not start with \"" + std::string(kMagic) + "\"", error);
    std::size_t count = 0;
    if (!NextLine(rest, line)) return Refuse("no sounds line", error);
    const auto head = SplitWords(line);
    if (head.size() != 2 || head[0] != "sounds" || !Number(head[1], count) || count > kMaxClips)
        return Refuse("no sounds line", error);

    struct Header {
        std::string name;
        int channels = 0, rate = 0;
        std::size_t samples = 0;
    };
    std::vector<Header> headers(count);
    std::size_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!NextLine(rest, line)) return Refuse("the list of sounds is cut short", error);
        const auto w = SplitWords(line);
        Header& h = headers[i];
        if (w.size() != 4 || !Number(w[1], h.channels) || !Number(w[2], h.rate) || !Number(w[3], h.samples) ||
            h.samples > kMaxSamples)
            return Refuse("sound line " + std::to_string(i + 1) + " is not `name channels rate samples`", error);
        h.name = std::string(w[0]);
        total += h.samples;
    }
    // Extra bytes at the end are refused as well as missing ones. Clips of 3 and 5 samples need
    // exactly 16 bytes here.
    if (rest.size() != total * 2)
        return Refuse("the samples take " + std::to_string(rest.size()) + " bytes, not the " +
                          std::to_string(total * 2) + " the list says",
                      error);

    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const Header& h : headers) {
        std::vector<std::int16_t> samples(h.samples);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(samples.data(), rest.data(), h.samples * 2);
        } else {
            // Puts the low byte first whatever the machine's own order: FE, FF gives 0xFFFE, which
            // is -2 again.
            for (std::size_t i = 0; i < h.samples; ++i)
                samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(
                    static_cast<unsigned char>(rest[2 * i]) | static_cast<unsigned char>(rest[2 * i + 1]) << 8));
        }
        rest.remove_prefix(h.samples * 2);
        auto clip = AudioClip::Create(h.name, std::move(samples), h.channels, h.rate);
        // A rate of 0 or 3 channels gets through the header parsing and is caught here. One such
        // clip refuses the whole bank.
        if (!clip) return Refuse("\"" + h.name + "\" cannot be a sound", error);
        clips.push_back(std::move(clip));
    }
    return clips;
}

}  // namespace engine
