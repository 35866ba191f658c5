/*
 * Settles the player's country code in two steps, a quick guess and then a better answer if one
 * can be had. Start stores a code from the device language when none is known, then launches
 * FindLocation if the user has location enabled. That routine waits for a position, asks the
 * geocoding service about it and overwrites the code only when a country comes back, so each
 * failure on the way leaves the earlier code standing.
 */
#include "game/online/GetCountryPlayer.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/LocationService.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/online/ServerRequest.h"

#include <charconv>

namespace {

constexpr int kLocationWaits = 20;  // one-second waits for the location service to come up
constexpr float kRequestTime = 0.1f;

// Fixed notation with six decimals keeps exponents out of the address: 10.5 becomes "10.500000".
std::string Degrees(double value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, end);
}

}  // namespace

std::string GetCountryPlayer::GeocodingUrl(std::string_view endpoint, double latitude, double longitude,
                                           std::string_view key) {
    std::string url(endpoint);
    url += "?latlng=" + Degrees(latitude) + "," + Degrees(longitude) + "&sensor=true";
    if (!key.empty()) url += "&key=" + engine::HttpClient::Escape(key);
    return url;
}

void GetCountryPlayer::Start() {
    std::string& code = Modules::codeCountry;
    // "Null" is what ToCountryCode gives for a language it does not know, so a saved "Null" counts
    // as no code and the guess is made again.
    if (code.empty() || code == "Null") {
        code = ToCountryCode(engine::DeviceLanguage::Current());
        Modules::SaveCodeCountry();
    }
    if (engine::LocationService::EnabledByUser()) StartRoutine(FindLocation());
}

engine::Routine GetCountryPlayer::FindLocation() {
    using engine::LocationService;
    LocationService::Start();
    // The wait ends as soon as the service leaves its initializing state, whether it came up or
    // failed; the position check below tells the two apart.
    for (int wait = 0; wait < kLocationWaits && LocationService::status() == LocationService::Status::initializing;
         ++wait)
        co_await engine::WaitSecondsRealtime{1.0f};
    const std::optional<LocationService::Position> position = LocationService::LastPosition();
    LocationService::Stop();
    const GameSettings& settings = GameSettings::Current();
    if (!position || settings.geocodingUrl.empty()) co_return;

    // The key stays out of the log.
    engine::Log::Write("Country look-up: ",
                       GeocodingUrl(settings.geocodingUrl, position->latitude, position->longitude, ""));
    engine::HttpRequestPtr request = GameHttp().Get(
        GeocodingUrl(settings.geocodingUrl, position->latitude, position->longitude, settings.geocodingKey));
    co_await WaitForResponse(request, kRequestTime);
    // A failed request and an answer without a country both end as an empty code; the event posted
    // next still tells them apart.
    const std::string code = request->hasError() ? std::string() : CountryFromGeocoding(request->text());
    GameEvents::Post(event::ServerAnswered{"geocode", request->hasError() ? "failed" : code.empty() ? "none" : "data"});
    if (code.empty()) co_return;
    Modules::codeCountry = code;
    Modules::SaveCodeCountry();
}
