/*
 * Fills the game's settings from a JSON file. Load reads the text and hands it to LoadFromText,
 * which checks everything on a copy and replaces the settings only when all of it is valid. Errors
 * come back as messages that name the source; an empty optional means success.
 */
#include "game/core/GameSettings.h"

#include "engine/core/TextFile.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key is no error and leaves the field as it was, but a key that is present with another
// type, null included, is refused.
std::optional<std::string> Read(const nlohmann::json& object, const char* key, std::string& field) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_string()) return std::string("'") + key + "' must be a string";
    field = it->get<std::string>();
    return std::nullopt;
}

}  // namespace

std::optional<std::string> GameSettings::LoadFromText(std::string_view text, std::string_view source) {
    // With exceptions turned off, malformed text yields a discarded value, which the next line
    // turns into a message.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::string(source) + ": not a JSON object";
    // Starting from the current values lets absent keys keep them, and an error halfway through
    // leaves the live settings untouched.
    GameSettings read = *this;
    const std::pair<const char*, std::string*> fields[] = {
        {"initialCipherKey", &read.initialCipherKey}, {"serverUrl", &read.serverUrl},
        {"geocodingUrl", &read.geocodingUrl},         {"geocodingKey", &read.geocodingKey},
        {"linkRedirectUrl", &read.linkRedirectUrl},   {"privacyPolicyUrl", &read.privacyPolicyUrl},
        {"realtimeDatabaseUrl", &read.realtimeDatabaseUrl}, {"location", &read.location}};
    for (auto [key, field] : fields)
        if (auto error = Read(json, key, *field)) return std::string(source) + ": " + *error;
    if (auto ads = json.find("adIdentifiers"); ads != json.end()) {
        if (!ads->is_object()) return std::string(source) + ": 'adIdentifiers' must be an object";
        const std::pair<const char*, std::string*> adFields[] = {{"banner", &read.bannerAdId},
                                                                 {"interstitial", &read.interstitialAdId},
                                                                 {"rewardedVideo", &read.rewardedVideoAdId}};
        for (auto [key, field] : adFields)
            if (auto error = Read(*ads, key, *field)) return std::string(source) + ": adIdentifiers." + *error;
    }
    // Checked on the merged result, so a file without this key passes as long as the current value
    // is not empty.
    if (read.initialCipherKey.empty()) return std::string(source) + ": 'initialCipherKey' must not be empty";
    *this = std::move(read);
    return std::nullopt;
}

std::optional<std::string> GameSettings::Load(const std::filesystem::path& file) {
    auto text = engine::ReadTextFile(file);
    if (!text) return file.string() + ": cannot be read";
    return LoadFromText(*text, file.string());
}

GameSettings& GameSettings::Current() {
    static GameSettings settings;
    return settings;
}
