/*
 * Finds the English name of the player's system language. Unless an override is set, Current asks
 * SDL for the preferred locales, joins the first one's language and country into a code such as
 * "pt_BR", and lets FromLocaleCode name it. The override lives in one static string that Override
 * writes and Current checks first. Nothing else is remembered, so without an override each call
 * asks SDL again.
 */
#include "engine/platform/DeviceLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {
namespace {

std::string& Overridden() {
    static std::string language;
    return language;
}

// Older codes stand beside newer ones (iw and he, in and id), and several codes may share one
// name. The size must equal the number of rows: spare elements would be empty pairs, and an empty
// language code would match one and return "" instead of "Unknown".
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kLanguages = {{
    {"af", "Afrikaans"},  {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"},  {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},      {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},     {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},     {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},  {"es", "Spanish"},
    {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
}};

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values, which a plain char above 127 can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string DeviceLanguage::FromLocaleCode(std::string_view code) {
    const std::string lower = Lower(code);
    // Keeps the part before the first separator: "pt_br" gives "pt", and "nb" has none and stays
    // whole. The view points into `lower`, which must outlive it.
    const std::string_view language = std::string_view(lower).substr(0, lower.find_first_of("_-.@"));
    if (language == "vi") return "Vietnamese";
    // The script or region follows the language, so the marks are sought in the whole lowercased
    // code: "zh_TW" becomes "zh_tw" and contains "_tw".
    if (language == "zh") {
        // Traditional script: Hant, or the regions that write it.
        for (std::string_view mark : {"hant", "_tw", "-tw", "_hk", "-hk", "_mo", "-mo"})
            if (lower.find(mark) != std::string::npos) return "Chinese (traditional)";
        return "Chinese (simplified)";
    }
    for (const auto& [iso, name] : kLanguages)
        if (iso == language) return std::string(name);
    return "Unknown";
}

std::string DeviceLanguage::Current() {
    if (!Overridden().empty()) return Overridden();
    std::string language = "Unknown";
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string code = locales[0].language;
            if (locales[0].country) code += std::string("_") + locales[0].country;
            language = FromLocaleCode(code);
        }
        // The list belongs to the caller; `code` already holds copies of its strings.
        SDL_free(locales);
    }
    return language;
}

void DeviceLanguage::Override(std::string language) { Overridden() = std::move(language); }

}  // namespace engine
