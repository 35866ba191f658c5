#pragma once
// A scripted HTTP server on 127.0.0.1 for tests of code that talks to a server: each path gets a
// behaviour (a body with a status, a slow answer, a long stream, garbage, a cut-off body, a
// hang-up) and every request is recorded. Ports are chosen by the system; the server runs on
// its own threads from construction to destruction.
//
//   zvtest::FakeHttpServer server;
//   server.On("/scores", zvtest::FakeAnswer::Text(200, "ok").After(std::chrono::seconds(2)));
//   client.Get(server.Url("/scores?key=1"));
//
// Well-formed answers come from cpp-httplib. Those that break HTTP (raw bytes, a body shorter
// than announced, a hang-up) come from a plain socket listener on a second port, one request
// at a time; Url() picks the port from the path's behaviour, so script a path before asking
// for its address.
#include <httplib.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zvtest {

// What the server does with a request for one path.
struct FakeAnswer {
    enum class Kind {
        Body,       // `status` and `body`
        Stream,     // `length` bytes of 'x', produced as they are sent
        Truncated,  // announces `length` bytes, sends `body` (shorter), closes
        Raw,        // sends `body` as it is instead of a response, closes
        Hangup,     // closes without a byte
    };
    Kind kind = Kind::Body;
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    std::size_t length = 0;
    bool announceLength = true;                                // Stream: Content-Length, or else chunked
    std::chrono::milliseconds delay{0};                        // waited before answering
    std::vector<std::pair<std::string, std::string>> headers;  // Body and Stream

    static FakeAnswer Text(int status, std::string body, std::string contentType = "text/plain") {
        FakeAnswer a;
        a.status = status;
        a.body = std::move(body);
        a.contentType = std::move(contentType);
        return a;
    }
    static FakeAnswer Stream(std::size_t bytes, bool announceLength) {
        FakeAnswer a;
        a.kind = Kind::Stream;
        a.length = bytes;
        a.announceLength = announceLength;
        return a;
    }
    static FakeAnswer Truncated(std::string sent, std::size_t announced) {
        FakeAnswer a;
        a.kind = Kind::Truncated;
        a.body = std::move(sent);
        a.length = announced;
        return a;
    }
    static FakeAnswer Raw(std::string bytes) {
        FakeAnswer a;
        a.kind = Kind::Raw;
        a.body = std::move(bytes);
        return a;
    }
    static FakeAnswer Hangup() {
        FakeAnswer a;
        a.kind = Kind::Hangup;
        return a;
    }
    static FakeAnswer Redirect(int status, std::string location) {
        return Text(status, "").With("Location", std::move(location));
    }
    FakeAnswer After(std::chrono::milliseconds wait) const {
        FakeAnswer a = *this;
        a.delay = wait;
        return a;
    }
    FakeAnswer With(std::string header, std::string value) const {
        FakeAnswer a = *this;
        a.headers.emplace_back(std::move(header), std::move(value));
        return a;
    }
    bool BreaksHttp() const { return kind == Kind::Truncated || kind == Kind::Raw || kind == Kind::Hangup; }
};

using FakeFields = std::vector<std::pair<std::string, std::string>>;

// One request as the server read it.
struct FakeRequest {
    std::string method;
    std::string path;   // without the query, percent-decoded
    std::string query;  // as sent
    std::string contentType;
    std::string body;        // as sent
    FakeFields queryFields;  // decoded, in order
    FakeFields form;         // decoded from an x-www-form-urlencoded body, in order
};

// "a=1&b=%20" as ordered, decoded pairs ('+' is a space).
inline FakeFields DecodeFakeFields(std::string_view text) {
    FakeFields fields;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('&'), text.size());
        const std::string_view pair = text.substr(0, end);
        const std::size_t eq = std::min(pair.find('='), pair.size());
        fields.emplace_back(httplib::detail::decode_url(std::string(pair.substr(0, eq)), true),
                            httplib::detail::decode_url(std::string(pair.substr(std::min(eq + 1, pair.size()))), true));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return fields;
}

inline FakeRequest MakeFakeRequest(std::string method, std::string_view target, std::string contentType,
                                   std::string body) {
    FakeRequest r;
    r.method = std::move(method);
    const std::size_t q = target.find('?');
    r.path = httplib::detail::decode_url(std::string(target.substr(0, q)), false);
    if (q != std::string_view::npos) r.query = std::string(target.substr(q + 1));
    r.queryFields = DecodeFakeFields(r.query);
    r.contentType = std::move(contentType);
    r.body = std::move(body);
    if (r.contentType.starts_with("application/x-www-form-urlencoded")) r.form = DecodeFakeFields(r.body);
    return r;
}

// A socket bound to a loopback port and never listening: connecting to it is refused, and no
// one else can take the port while it lives.
class DownAddress {
public:
    DownAddress() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~DownAddress() {
        if (fd_ >= 0) ::close(fd_);
    }
    DownAddress(const DownAddress&) = delete;
    DownAddress& operator=(const DownAddress&) = delete;

    std::string Url(std::string_view pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

class FakeHttpServer {
public:
    FakeHttpServer() {
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response);
        };
        http_.Get(".*", handler);
        http_.Post(".*", handler);
        httpPort_ = http_.bind_to_any_port("127.0.0.1");
        rawPort_ = OpenRawListener();
        httpThread_ = std::thread([this] { http_.listen_after_bind(); });
        rawThread_ = std::thread([this] { ServeRaw(); });
        // httplib's stop() does nothing before its loop runs, and the loop would then never end.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (httpPort_ > 0 && !http_.is_running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~FakeHttpServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        http_.stop();
        httpThread_.join();
        rawThread_.join();
        if (rawFd_ >= 0) ::close(rawFd_);
    }
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    // Scripts (or re-scripts) a path; a path without a script answers 404.
    void On(const std::string& path, FakeAnswer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }

    // The address of `pathAndQuery` on the listener that serves its script.
    std::string Url(std::string_view pathAndQuery) const {
        const std::string path(pathAndQuery.substr(0, pathAndQuery.find('?')));
        std::lock_guard lock(mutex_);
        const auto found = answers_.find(path);
        const bool raw = found != answers_.end() && found->second.BreaksHttp();
        return "http://127.0.0.1:" + std::to_string(raw ? rawPort_ : httpPort_) + std::string(pathAndQuery);
    }

    bool running() const { return httpPort_ > 0 && rawPort_ > 0 && http_.is_running(); }

    std::vector<FakeRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    static constexpr std::size_t kStreamChunk = 64 * 1024;

    // Records the request and gives its script; false when the server stops during the delay.
    bool Take(FakeRequest request, FakeAnswer& answer) {
        std::unique_lock lock(mutex_);
        const auto found = answers_.find(request.path);
        answer = found != answers_.end() ? found->second : FakeAnswer::Text(404, "no script for " + request.path);
        requests_.push_back(std::move(request));
        return !wake_.wait_for(lock, answer.delay, [this] { return stopping_; });
    }

    bool Stopping() const {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        FakeAnswer answer;
        if (!Take(
                MakeFakeRequest(request.method, request.target, request.get_header_value("Content-Type"), request.body),
                answer)) {
            response.status = 503;
            return;
        }
        response.status = answer.status;
        for (const auto& [name, value] : answer.headers) response.set_header(name, value);
        if (answer.kind != FakeAnswer::Kind::Stream) {
            response.set_content(answer.body, answer.contentType.c_str());
            return;
        }
        // Made while it is sent: a long stream never sits in memory.
        const std::size_t total = answer.length;
        const auto send = [this, total](std::size_t offset, httplib::DataSink& sink) {
            static const std::string chunk(kStreamChunk, 'x');
            if (Stopping() || !sink.is_writable()) return false;
            return sink.write(chunk.data(), std::min(kStreamChunk, total - offset));
        };
        if (answer.announceLength) {
            response.set_content_provider(
                total, answer.contentType,
                [send](std::size_t offset, std::size_t, httplib::DataSink& sink) { return send(offset, sink); });
        } else {
            response.set_chunked_content_provider(answer.contentType,
                                                  [send, total](std::size_t offset, httplib::DataSink& sink) {
                                                      if (offset == total) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      return send(offset, sink);
                                                  });
        }
    }

    // The listener for answers that break HTTP; its port, or -1.
    int OpenRawListener() {
        rawFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (rawFd_ < 0 || ::bind(rawFd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(rawFd_, 16) != 0 || ::getsockname(rawFd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return -1;
        return ntohs(address.sin_port);
    }

    void ServeRaw() {
        if (rawPort_ < 0) return;
        while (!Stopping()) {
            if (!Readable(rawFd_)) continue;
            const int connection = ::accept(rawFd_, nullptr, nullptr);
            if (connection < 0) continue;
            AnswerRaw(connection);
            ::close(connection);
        }
    }

    // Waits a little for input, so the loops see a stop soon.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 20) > 0;
    }

    static void SendAll(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent <= 0) return;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
    }

    // Reads the head and a body of Content-Length bytes, for the record.
    void AnswerRaw(int connection) {
        std::string input;
        std::size_t headEnd = std::string::npos;
        std::size_t bodyLength = 0;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!Stopping() && std::chrono::steady_clock::now() < deadline) {
            if (headEnd != std::string::npos && input.size() >= headEnd + 4 + bodyLength) break;
            if (!Readable(connection)) continue;
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            input.append(buffer, static_cast<std::size_t>(got));
            if (headEnd == std::string::npos && (headEnd = input.find("\r\n\r\n")) != std::string::npos)
                bodyLength = ContentLength(input.substr(0, headEnd));
        }
        if (headEnd == std::string::npos) return;
        const std::string head = input.substr(0, headEnd);
        const std::size_t methodEnd = head.find(' ');
        const std::size_t targetEnd = head.find(' ', methodEnd + 1);
        if (methodEnd == std::string::npos || targetEnd == std::string::npos) return;
        FakeAnswer answer;
        if (!Take(MakeFakeRequest(head.substr(0, methodEnd), head.substr(methodEnd + 1, targetEnd - methodEnd - 1),
                                  Header(head, "content-type").value_or(""), input.substr(headEnd + 4, bodyLength)),
                  answer))
            return;
        switch (answer.kind) {
            case FakeAnswer::Kind::Truncated:
                SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " + answer.contentType + "\r\nContent-Length: " +
                                        std::to_string(answer.length) + "\r\nConnection: close\r\n\r\n" + answer.body);
                break;
            case FakeAnswer::Kind::Raw: SendAll(connection, answer.body); break;
            default: break;  // a hang-up, or a well-formed script moved here since Url()
        }
    }

    static std::size_t ContentLength(const std::string& head) {
        const std::string text = Header(head, "content-length").value_or("0");
        std::size_t length = 0;
        std::from_chars(text.data(), text.data() + text.size(), length);
        return std::min<std::size_t>(length, 1 << 20);
    }

    // A header's value by its lower-case name.
    static std::optional<std::string> Header(const std::string& head, std::string_view name) {
        std::size_t line = head.find("\r\n");
        while (line != std::string::npos) {
            line += 2;
            const std::size_t end = std::min(head.find("\r\n", line), head.size());
            const std::size_t colon = head.find(':', line);
            if (colon < end && colon - line == name.size()) {
                std::string key = head.substr(line, colon - line);
                for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                if (key == name) {
                    std::size_t value = colon + 1;
                    while (value < end && head[value] == ' ') ++value;
                    return head.substr(value, end - value);
                }
            }
            line = end < head.size() ? end : std::string::npos;
        }
        return std::nullopt;
    }

    httplib::Server http_;
    int httpPort_ = -1;
    int rawPort_ = -1;
    int rawFd_ = -1;
    std::thread httpThread_;
    std::thread rawThread_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, FakeAnswer> answers_;
    std::vector<FakeRequest> requests_;
};

}  // namespace zvtest
