#pragma once
#include "engine/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::text_detail {

// Decodes UTF-8 (a bad byte becomes U+FFFD) and, when `rich`, takes out the colour tags:
// <color=name>, <color=#rrggbb>, <color=#rrggbbaa> (quotes around the value allowed), nested,
// closed by </color>. A tag that does not read as one stays as plain characters. `colors`
// gets one entry per character; `stack` is scratch kept by the caller. At most
// `maxCharacters` characters are read; true when the text had more.
bool ParseRichText(std::string_view utf8, bool rich, const Color& base, std::size_t maxCharacters,
                   std::vector<std::uint32_t>& chars, std::vector<Color>& colors, std::vector<Color>& stack);

// The named colours of the tags (case-insensitive); false for an unknown name.
bool NamedColor(std::string_view name, Color& out);

}  // namespace engine::text_detail
