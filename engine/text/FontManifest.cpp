/*
 * Turns fonts.json into registered fonts and a per-language font table. Loading goes in a fixed
 * order: the listed fonts are registered with the shared TextSystem, then the default, the
 * fallbacks and the language entries are checked against what was registered. The fallback and
 * default settings reach TextSystem last, so a manifest that fails leaves them as they were,
 * though fonts registered before the failure stay. A separate function picks the folder, with an
 * environment variable ahead of the asset root.
 */
#include "engine/text/FontManifest.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/text/TextSystem.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<FontManifest> LoadFontManifest(const std::string& fontsFolder, std::string* error) {
    const std::filesystem::path folder(fontsFolder);
    const std::filesystem::path file = folder / "fonts.json";
    std::ifstream in(file);
    if (!in) {
        Fail(error, file.string() + ": cannot be read");
        return std::nullopt;
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which the next test
    // turns into an error.
    const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    // The value is const, where operator[] needs a key that exists, so each contains test has to
    // come before the lookup.
    if (json.is_discarded() || !json.is_object() || !json.contains("fonts") || !json["fonts"].is_object()) {
        Fail(error, file.string() + ": not a font manifest");
        return std::nullopt;
    }

    TextSystem& text = TextSystem::Current();
    for (const auto& [name, entry] : json["fonts"].items()) {
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) {
            Fail(error, file.string() + ": font \"" + name + "\" names no file");
            return std::nullopt;
        }
        std::filesystem::path path(entry["file"].get<std::string>());
        if (path.is_relative()) path = folder / path;
        const int face = entry.value("face", 0);
        const bool optional = entry.value("optional", false);
        std::string reason;
        if (!text.RegisterFont(name, path.string(), face, &reason)) {
            if (!optional) {
                Fail(error, file.string() + ": font \"" + name + "\": " + reason);
                return std::nullopt;
            }
            Log::Write("fonts: skipping ", name, ": ", reason);
        }
    }

    FontManifest manifest;
    manifest.defaultFont = json.value("default", std::string());
    if (!text.HasFont(manifest.defaultFont)) {
        Fail(error, file.string() + ": the default font \"" + manifest.defaultFont + "\" is not among the fonts");
        return std::nullopt;
    }
    if (json.contains("fallbacks") && json["fallbacks"].is_array()) {
        for (const auto& name : json["fallbacks"]) {
            // A fallback that was not registered, such as a skipped optional face, is left out
            // without an error; the order of the rest is kept.
            if (name.is_string() && text.HasFont(name.get<std::string>())) manifest.fallbacks.push_back(name.get<std::string>());
        }
    }
    if (!json.contains("languages") || !json["languages"].is_array()) {
        Fail(error, file.string() + ": no languages");
        return std::nullopt;
    }
    for (const auto& language : json["languages"]) {
        const std::string code = language.is_object() ? language.value("code", std::string()) : std::string();
        std::size_t index = 0;
        while (index < kFontLanguageCodes.size() && code != kFontLanguageCodes[index]) ++index;
        if (index == kFontLanguageCodes.size()) continue;  // a language the game does not have
        // An entry repeated for the same code overwrites the earlier one.
        manifest.heading[index] = language.value("heading", std::string());
        manifest.body[index] = language.value("body", std::string());
    }
    for (std::size_t i = 0; i < kFontLanguageCodes.size(); ++i) {
        // This runs over the whole table rather than the entries read, so a language the file
        // leaves out is tested too.
        for (const std::string* name : {&manifest.heading[i], &manifest.body[i]}) {
            if (!text.HasFont(*name)) {
                Fail(error, file.string() + ": language " + kFontLanguageCodes[i] + " has no font \"" + *name + "\"");
                return std::nullopt;
            }
        }
    }
    text.SetFallbackFonts(manifest.fallbacks);
    text.SetDefaultFont(manifest.defaultFont);
    return manifest;
}

std::string DefaultFontsFolder() {
    // A variable that is set but blank counts as unset.
    if (const char* env = std::getenv("ZORBAVEL_FONTS"); env && *env) return env;
    return AssetPaths::Resolve("fonts").string();
}

}  // namespace engine
