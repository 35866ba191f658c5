#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The device's unique identifier: 32 lowercase hexadecimal characters from the system's
// cryptographic random source, generated once and kept in the data folder.
class DeviceId {
public:
    static constexpr const char* kUnavailable = "Null";

    // Reads "<dataDir>/device-id", creating it when missing or unreadable. Gives "Null" only
    // when no identifier can be generated or stored.
    static std::string LoadOrCreate(const std::filesystem::path& dataDir);

    // The identifier of this launch (set by LoadOrCreate; "Null" before).
    static const std::string& Current();
    static void SetCurrent(std::string id);
};

}  // namespace engine
