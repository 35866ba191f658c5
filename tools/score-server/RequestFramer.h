#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scoreserver {

// A refusal the server writes itself, before any handler sees the request.
struct Refusal {
    int status = 0;
    std::string reason;  // one line
};

// The reason of a 413 for a body past `limit` bytes, however it was sent.
std::string BodyTooLargeReason(std::size_t limit);

// Finds where one HTTP/1.1 request ends in the bytes a connection has received, within limits:
// the head (request line and headers) and the body, whether it comes with a Content-Length or
// in chunks, so a client can never make the server hold more than one bounded request. The
// bytes are read again by the HTTP library once the request is whole; only what decides where
// the request ends is looked at here.
class RequestFramer {
public:
    struct Limits {
        std::size_t headBytes = 16 * 1024;
        std::size_t bodyBytes = 16 * 1024;
    };
    enum class Progress { needMore, complete, refused };

    explicit RequestFramer(Limits limits) : limits_(limits) {}

    // `received` is everything the connection holds of this request and what follows; between
    // calls it only grows, until Reset.
    Progress Scan(std::string_view received);
    // After complete: how many of the received bytes are this request.
    std::size_t requestSize() const { return end_; }
    // After refused.
    const Refusal& refusal() const { return refusal_; }
    // The head is whole, its body is still coming and the client waits for a go-ahead.
    bool awaitsContinue() const { return expectsContinue_ && phase_ != Phase::head && phase_ != Phase::done; }
    // For the next request on the connection.
    void Reset() { *this = RequestFramer(limits_); }

    // The most bytes one request may take on the wire: its head, its body and the chunk framing
    // a body in small chunks adds.
    std::size_t maxRequestBytes() const { return limits_.headBytes + 2 * limits_.bodyBytes + 1024; }

private:
    enum class Phase { head, lengthBody, chunkSize, chunkData, chunkEnd, lastChunkEnd, done, refused };

    Progress ScanPhase(std::string_view received);
    Progress ScanHead(std::string_view received);
    Progress ScanChunks(std::string_view received);
    Progress Refuse(int status, std::string reason);
    // The line that starts at `at`, without its CRLF; false while it is not whole.
    bool Line(std::string_view received, std::size_t at, std::string_view* line) const;

    Limits limits_;
    Phase phase_ = Phase::head;
    std::size_t scanned_ = 0;  // where the search for the head's end goes on
    std::size_t at_ = 0;       // the next unread byte of the body
    std::size_t chunkLeft_ = 0;
    std::uint64_t bodySize_ = 0;  // as decoded
    std::size_t end_ = 0;
    bool expectsContinue_ = false;
    Refusal refusal_;
};

}  // namespace scoreserver
