/*
 * Gives all callers the same HTTP client and the same pump, and lets routines wait by polling.
 */
#include "game/online/ServerRequest.h"

engine::HttpClient& GameHttp() { return engine::HttpClient::Shared(); }

engine::HttpPump& GameHttpPump() {
    static engine::HttpPump pump(GameHttp());
    return pump;
}

// The pointer is taken by value, so the routine holds its own copy across the waits.
engine::Routine WaitForResponse(engine::HttpRequestPtr request, float requestTime) {
    while (!request->done()) co_await engine::WaitSecondsRealtime{requestTime};
}

std::string ResponseText(const engine::HttpRequest& request) {
    return request.done() && !request.hasError() ? request.text() : std::string();
}
