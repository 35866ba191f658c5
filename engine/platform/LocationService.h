#pragma once
#include <optional>

namespace engine {

// The device's position, as the platform's location service gives it. On desktop there is no
// such service: the position is the one configured (or none, which counts as location off).
class LocationService {
public:
    enum class Status { stopped, initializing, running, failed };
    struct Position {
        double latitude = 0.0;
        double longitude = 0.0;
    };

    // Whether the player lets the game use the location (desktop: a position is configured).
    static bool EnabledByUser();
    static void Start();
    static void Stop();
    static Status status();
    // The last known position while running.
    static std::optional<Position> LastPosition();

    // Desktop: the position to report, or none (location off).
    static void Configure(std::optional<Position> position);
    // "latitude,longitude" in degrees; none when the text is not two numbers in range.
    static std::optional<Position> Parse(const char* text);
};

}  // namespace engine
