#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Addresses, identifiers and keys the game is configured with (assets/settings.json),
// overridable from the command line. Keys are never written to the log.
struct GameSettings {
    std::string initialCipherKey = "q7m2xk";  // the store's cipher key until the device key is known
    std::string serverUrl;
    std::string geocodingUrl;
    std::string geocodingKey;
    // The device's position on desktop, "latitude,longitude" in degrees; empty: location is off.
    std::string location;
    std::string linkRedirectUrl;
    std::string privacyPolicyUrl;
    std::string realtimeDatabaseUrl;
    std::string bannerAdId;
    std::string interstitialAdId;
    std::string rewardedVideoAdId;
    // Set from the command line only: the ad network a desktop run's house ads stand for before
    // (or without) a remote configuration; empty: wait for the configuration.
    std::string adNetwork;

    // Reads the file; fields it lacks keep their values. Returns a message on a bad file.
    std::optional<std::string> Load(const std::filesystem::path& file);
    std::optional<std::string> LoadFromText(std::string_view json, std::string_view source);

    // The settings of this launch.
    static GameSettings& Current();
};
