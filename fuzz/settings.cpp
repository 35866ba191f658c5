// assets/settings.json, read at start-up.
#include "fuzz/FuzzSupport.h"
#include "game/core/GameSettings.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <tuple>

namespace {

auto Fields(const GameSettings& s) {
    return std::tie(s.initialCipherKey, s.serverUrl, s.geocodingUrl, s.geocodingKey, s.linkRedirectUrl,
                    s.privacyPolicyUrl, s.realtimeDatabaseUrl, s.bannerAdId, s.interstitialAdId,
                    s.rewardedVideoAdId);
}

GameSettings Marked() {
    // Values no input sets by accident, to see which fields a file replaced.
    GameSettings s;
    s.serverUrl = "keep:server";
    s.bannerAdId = "keep:banner";
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    GameSettings settings = Marked();
    auto error = settings.LoadFromText(fuzz::AsText(data, size), "fuzz.json");
    if (error) {
        fuzz::Check(error->starts_with("fuzz.json: "), "the message names the file");
        fuzz::Check(Fields(settings) == Fields(Marked()), "a refused file changes no field");
        return 0;
    }
    fuzz::Check(!settings.initialCipherKey.empty(), "an accepted file keeps a cipher key");

    // What was read, written back as a file, reads as the same settings.
    nlohmann::json again = {{"initialCipherKey", settings.initialCipherKey},
                            {"serverUrl", settings.serverUrl},
                            {"geocodingUrl", settings.geocodingUrl},
                            {"geocodingKey", settings.geocodingKey},
                            {"linkRedirectUrl", settings.linkRedirectUrl},
                            {"privacyPolicyUrl", settings.privacyPolicyUrl},
                            {"realtimeDatabaseUrl", settings.realtimeDatabaseUrl},
                            {"adIdentifiers",
                             {{"banner", settings.bannerAdId},
                              {"interstitial", settings.interstitialAdId},
                              {"rewardedVideo", settings.rewardedVideoAdId}}}};
    // The parser lets only valid UTF-8 through, so a strict dump cannot throw here.
    GameSettings reread;
    auto rereadError = reread.LoadFromText(again.dump(), "again.json");
    fuzz::Check(!rereadError, "settings written back read again");
    fuzz::Check(Fields(reread) == Fields(settings), "settings written back read as the same values");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
