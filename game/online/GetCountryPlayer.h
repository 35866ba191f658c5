#pragma once
#include "engine/core/Component.h"

#include <string>
#include <string_view>

// The player's country code (Modules::codeCountry), found once per launch of the main scene:
// a guess from the device language, then, when the player allows location, the country of the
// device's position from the reverse-geocoding service (an XML answer).
class GetCountryPlayer : public engine::Behaviour<GetCountryPlayer> {
public:
    // The country code for a device language name ("English" gives "US"); "Null" when the
    // language is not in the table.
    static std::string ToCountryCode(std::string_view deviceLanguage);
    // The short name of the first address component typed "country" of the first result of a
    // geocoding answer whose status is "OK"; "" when there is none or the text is not XML.
    static std::string CountryFromGeocoding(std::string_view xml);
    // The look-up address for a position: the service's endpoint, "latlng=" with the two
    // numbers, "&sensor=true", then the key when there is one.
    static std::string GeocodingUrl(std::string_view endpoint, double latitude, double longitude, std::string_view key);

    void Start() override;
    unsigned HookMask() const override { return 0; }

private:
    engine::Routine FindLocation();
};
