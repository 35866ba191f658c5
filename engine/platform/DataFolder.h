#pragma once
#include <filesystem>

namespace engine {

// The per-user folder for the preference store, the device id and local databases.
class DataFolder {
public:
    // SDL's per-user preference path for the game (created if missing); "./zorbavel-data"
    // when the platform has none.
    static std::filesystem::path Default();
};

}  // namespace engine
