#pragma once
#include "engine/core/Routine.h"
#include "engine/platform/HttpClient.h"

#include <string>

// The game's requests to the score server and the image hosts, on one shared client.
engine::HttpClient& GameHttp();
// The frame loop's pump of that client (the online installer adds it to the scene's engine).
engine::HttpPump& GameHttpPump();

// How every caller waits for a request: a check every `requestTime` seconds until it ends
// (the client's own transfer timeout ends a request the network never answers). Waits in
// unscaled time, so a paused game still hears back.
engine::Routine WaitForResponse(engine::HttpRequestPtr request, float requestTime);

// The body as the callers read it: "" after any failure.
std::string ResponseText(const engine::HttpRequest& request);
