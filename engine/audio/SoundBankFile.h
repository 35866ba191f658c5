#pragma once
#include "engine/audio/AudioClip.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named clips as one file, so that sounds made by code can ship as an asset and load without
// being made again: a few lines of text (one a clip: name, channels, rate, samples), then every
// clip's samples in that order as 16-bit little-endian numbers.
//
// Null when a clip is missing or has a name that a line cannot hold (empty, spaces).
std::optional<std::string> EncodeSoundBank(const std::vector<std::shared_ptr<const AudioClip>>& clips);

// The clips in the file's order; none, with the reason in `error`, for bytes that are no sound
// bank of this format, are cut short, or hold a clip that cannot be a sound.
std::optional<std::vector<std::shared_ptr<const AudioClip>>> DecodeSoundBank(std::string_view bytes,
                                                                             std::string* error = nullptr);

}  // namespace engine
