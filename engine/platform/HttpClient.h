#pragma once
#include "engine/core/Engine.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Plain HTTP requests that never block a frame.
//
// Contract:
// - Post and Get only queue a transfer and return at once; Poll (once per frame, from the
//   frame loop through HttpPump, or by hand in tests) advances every transfer without waiting.
// - A request ends exactly once: `done()` turns true and stays true. It ends with an error
//   (`hasError()`, `text()` empty) on no connection, a refused or reset connection, an HTTP
//   status of 400 or more, a body larger than `maxResponseBytes`, or `transferTimeout` seconds
//   without completion; otherwise `text()` holds the whole body.
// - Callers keep the returned pointer while they care; dropping it does not cancel the
//   transfer, Cancel() does (the request then ends with the error "cancelled").
// - Form fields are URL-encoded by the library, in the order given.
// - Every failure writes one log line naming the method, the address without its query and
//   the reason; a query (it may carry a key) is never written. A cancel is no failure and
//   writes none; destroying the client ends what is in flight with the error "aborted".
// - Only http and https, also for redirects (at most 3 are followed).
// - Main thread only.
class HttpRequest {
public:
    bool done() const { return done_; }
    bool hasError() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    long status() const { return status_; }   // 0 when no response arrived
    const std::string& text() const { return body_; }
    std::size_t bytesReceived() const { return received_; }
    void Cancel();

private:
    friend class HttpClient;
    bool done_ = false;
    long status_ = 0;
    std::string error_;
    std::string body_;
    std::size_t received_ = 0;
    bool cancelRequested_ = false;
};
using HttpRequestPtr = std::shared_ptr<HttpRequest>;

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct HttpLimits {
    float connectTimeout = 10.0f;   // seconds to set up the connection
    float transferTimeout = 30.0f;  // seconds for the whole request, connection included
    std::size_t maxResponseBytes = 1u << 20;
};

class HttpClient {
public:
    explicit HttpClient(HttpLimits limits = {});
    ~HttpClient();  // aborts what is still in flight
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The game's client (created on first use).
    static HttpClient& Shared();

    HttpRequestPtr Post(std::string_view url, const FormFields& fields);
    HttpRequestPtr Post(std::string_view url, const FormFields& fields, const HttpLimits& limits);
    HttpRequestPtr Get(std::string_view url);
    HttpRequestPtr Get(std::string_view url, const HttpLimits& limits);

    // `text` percent-encoded as the form fields are (all but letters, digits and "-._~"), for a
    // value in an address's query.
    static std::string Escape(std::string_view text);

    // Advances every transfer; never waits.
    void Poll();
    std::size_t inFlight() const;
    // Closes the connections kept open for later requests, so a server that is about to stop
    // need not wait for them to time out. Only while nothing is in flight.
    void CloseIdleConnections();
    // Waits until every request has ended or `maxSeconds` have passed; false in the second
    // case. It blocks: for runs whose time is simulated, never for a frame a player sees.
    bool Settle(float maxSeconds);
    const HttpLimits& limits() const { return limits_; }

private:
    struct Impl;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

// Polls a client once per frame (add it to the engine as a system).
class HttpPump : public EngineSystem {
public:
    explicit HttpPump(HttpClient& client) : client_(client) {}
    void Frame(float) override;

    // Above 0 (a run on simulated time): each frame also waits up to this long for what is in
    // flight, so the run's timeline does not depend on how fast the network answers.
    float settleSeconds = 0.0f;

private:
    HttpClient& client_;
};

}  // namespace engine
