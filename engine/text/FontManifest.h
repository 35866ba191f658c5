#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The languages of the text table, in its column order (the game's language index).
inline constexpr std::array<const char*, 11> kFontLanguageCodes{"EN", "RU", "FR", "DE", "ES", "PT",
                                                                  "SA", "JP", "KR", "CN", "VN"};

// What fonts.json says, once its fonts are registered.
struct FontManifest {
    std::array<std::string, 11> heading;  // per language index: the font of titles and buttons
    std::array<std::string, 11> body;     // per language index: the font of running text
    std::vector<std::string> fallbacks;   // registered fallback faces, in the order tried
    std::string defaultFont;
};

// Reads <fontsFolder>/fonts.json, registers every font it lists with TextSystem::Current(),
// and sets the fallbacks and the default font. A font marked "optional" (a system face outside
// the folder) that cannot be opened is skipped with a log line; any other failure gives
// nullopt and the reason in `error`.
//
// fonts.json:
//   { "fonts": { "<name>": { "file": "<path, relative to the folder or absolute>",
//                            "face": <index in a collection>, "optional": <bool> }, ... },
//     "default": "<name>",
//     "fallbacks": ["<name>", ...],
//     "languages": [ { "code": "EN", "heading": "<name>", "body": "<name>" }, ... ] }
std::optional<FontManifest> LoadFontManifest(const std::string& fontsFolder, std::string* error);

// Where the fonts are: $ZORBAVEL_FONTS, else "fonts" under the asset root (where the build and
// the install put the subsets they cut).
std::string DefaultFontsFolder();

}  // namespace engine
