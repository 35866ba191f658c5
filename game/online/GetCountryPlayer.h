#pragma once
#include <string>
#include <string_view>

// Guesses the player's country from the device language (the location look-up joins it with
// the online services).
class GetCountryPlayer {
public:
    static constexpr std::string_view nameVarCodeCountry = "CodeCountry";

    // The country code for a device language name ("English" gives "US"); "Null" when the
    // language is not in the table.
    static std::string ToCountryCode(std::string_view deviceLanguage);
};
