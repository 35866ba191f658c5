#pragma once
#include <string>
#include <string_view>

namespace engine {

// The device's system language as an English name ("English", "Russian", "Chinese
// (simplified)" …, "Unknown" when it cannot be told).
class DeviceLanguage {
public:
    static std::string Current();
    // Tests and the command line may fix the language; empty returns to the system's.
    static void Override(std::string language);
    // Maps a locale code such as "pt_BR", "zh-Hant" or "nb" to its language name.
    static std::string FromLocaleCode(std::string_view code);
};

}  // namespace engine
