#pragma once
#include "tools/score-server/RequestFramer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scoreserver {

// Serves the connections of one listening socket: one thread reads every connection as its bytes
// come, so a slow or idle client costs a buffer, not a thread, and a fixed set of workers serves
// the requests that have arrived whole. A request must arrive within a deadline and a kept-alive
// connection may stay idle for a while only; the number of connections is bounded, and a
// newcomer beyond the bound takes the place of the connection that has waited longest.
class ConnectionLoop {
public:
    struct Limits {
        int workers = 32;
        int maxConnections = 512;
        std::chrono::milliseconds requestDeadline = std::chrono::seconds(10);  // from a request's first byte
        std::chrono::milliseconds idleTimeout = std::chrono::seconds(30);      // between requests
        std::chrono::milliseconds writeTimeout = std::chrono::seconds(5);      // for one answer
        std::size_t requestsPerConnection = 1000;
        RequestFramer::Limits request;
    };
    // Answers one whole request on a worker thread: the answer's bytes go to `answer`; `last`
    // says the connection closes after it. Returns whether the connection may stay open.
    using Exchange = std::function<bool(std::string_view request, bool last, std::string* answer)>;

    // Listens on host:port (0: a free port) and serves; null with the reason in `error`.
    static std::unique_ptr<ConnectionLoop> Start(const std::string& host, int port, const Limits& limits,
                                                 Exchange exchange, std::string* error);
    ~ConnectionLoop();  // stops
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    int port() const;
    // Closes the port, lets the workers finish the requests they hold and closes every
    // connection; harmless when already stopped.
    void Stop();

    struct Running;

private:
    explicit ConnectionLoop(std::unique_ptr<Running> running);
    std::unique_ptr<Running> running_;
};

}  // namespace scoreserver
