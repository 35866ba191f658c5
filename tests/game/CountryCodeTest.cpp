/*
 * Feeds a table of device language names to GetCountryPlayer::ToCountryCode and expects a fixed
 * code for each; unlisted names and the empty one give "Null".
 */
#include "game/online/GetCountryPlayer.h"

#include <gtest/gtest.h>

TEST(CountryCode, DeviceLanguagesMapToTheirGroupCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"English", "US"}, {"Czech", "HK"},   {"Greek", "JR"},      {"Basque", "US"},
        {"Bulgarian", "BJ"}, {"Vietnamese", "VN"}, {"Chinese (traditional)", "CN"},
        {"Unknown", "Null"}, {"Klingon", "Null"}, {"", "Null"},
    };
    for (auto [language, code] : cases) EXPECT_EQ(GetCountryPlayer::ToCountryCode(language), code) << language;
}
