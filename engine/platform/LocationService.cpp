/*
 * Keeps one process-wide position and status behind static calls. Configure stores the position
 * and stops the service, Start then goes to running or failed depending on whether a position is
 * set, and LastPosition answers only while running, so a Start must follow Configure.
 */
#include "engine/platform/LocationService.h"

#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

struct State {
    std::optional<LocationService::Position> configured;
    LocationService::Status status = LocationService::Status::stopped;
};

State& Current() {
    static State state;
    return state;
}

}  // namespace

bool LocationService::EnabledByUser() { return Current().configured.has_value(); }

void LocationService::Start() {
    State& state = Current();
    state.status = state.configured ? Status::running : Status::failed;
}

void LocationService::Stop() { Current().status = Status::stopped; }

LocationService::Status LocationService::status() { return Current().status; }

std::optional<LocationService::Position> LocationService::LastPosition() {
    const State& state = Current();
    if (state.status != Status::running) return std::nullopt;
    return state.configured;
}

void LocationService::Configure(std::optional<Position> position) {
    Current().configured = position;
    Current().status = Status::stopped;
}

std::optional<LocationService::Position> LocationService::Parse(const char* text) {
    if (!text) return std::nullopt;
    char* end = nullptr;
    const double latitude = std::strtod(text, &end);
    // strtod leaves end at text when it found no number. The comma must come directly after the
    // number: "48.5,2.25" passes, "48.5 ,2.25" does not.
    if (end == text || *end != ',') return std::nullopt;
    const char* second = end + 1;
    const double longitude = std::strtod(second, &end);
    if (end == second || *end != '\0') return std::nullopt;
    // strtod also accepts "nan", which compares false with both limits, so the range tests alone
    // would let it through.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90.0 ||
        std::fabs(longitude) > 180.0)
        return std::nullopt;
    return Position{latitude, longitude};
}

}  // namespace engine
