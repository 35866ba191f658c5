/*
 * Works out where one HTTP request ends as its bytes arrive, without copying them. Scan is called
 * with the whole buffer each time, and the phase and offsets kept between calls let it go on where
 * it stopped. ScanHead finds the blank line and lets ReadFraming choose between a counted body and
 * a chunked one, which ScanChunks then steps through. A finished or refused request keeps giving
 * the same answer until Reset.
 */
#include "tools/score-server/RequestFramer.h"

#include <strings.h>

#include <algorithm>
#include <charconv>

namespace scoreserver {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::size_t kMaxChunkSizeLine = 256;  // the size and any extensions

// Sizes are compared first because the views are not NUL-terminated and strncasecmp needs one
// length that fits both.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool IsDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// What in a head decides where the body ends.
struct Framing {
    // Counting the headers, rather than noting their presence, lets repeated ones be noticed.
    int contentLengths = 0;
    std::uint64_t contentLength = 0;
    bool badContentLength = false;
    int transferEncodings = 0;
    // True when the last Transfer-Encoding value is exactly "chunked" in any letter case; "gzip,
    // chunked" leaves it false.
    bool chunked = false;
    bool expectsContinue = false;
};

Framing ReadFraming(std::string_view head) {
    Framing framing;
    std::size_t start = head.find(kLineEnd);  // past the request line
    // `start` sits on the line end before the next header. The head passed in keeps its last CRLF
    // but not the blank line, so the loop ends there: in "GET / HTTP/1.1\r\nHost: a\r\n" that CRLF
    // is at 23, and 23 + 2 equals the size of 25.
    while (start != std::string_view::npos && start + 2 < head.size()) {
        start += 2;
        std::size_t end = head.find(kLineEnd, start);
        std::string_view line = head.substr(start, end == std::string_view::npos ? head.size() - start : end - start);
        start = end;
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = line.substr(0, colon), value = Trimmed(line.substr(colon + 1));
        if (SameName(name, "Content-Length")) {
            std::uint64_t length = 0;
            auto [last, error] = std::from_chars(value.data(), value.data() + value.size(), length);
            bool readable = IsDigits(value) && error == std::errc() && last == value.data() + value.size();
            // Repeated lengths are accepted if they agree: 5 and 5 pass, 5 and 6 do not. An empty
            // value or one too big for 64 bits is bad as well.
            if (!readable || (framing.contentLengths > 0 && length != framing.contentLength)) {
                framing.badContentLength = true;
            }
            framing.contentLength = length;
            ++framing.contentLengths;
        } else if (SameName(name, "Transfer-Encoding")) {
            ++framing.transferEncodings;
            framing.chunked = SameName(value, "chunked");
        } else if (SameName(name, "Expect")) {
            framing.expectsContinue = SameName(value, "100-continue");
        }
    }
    return framing;
}

}  // namespace

std::string BodyTooLargeReason(std::size_t limit) {
    return "the request body is larger than " + std::to_string(limit) + " bytes";
}

RequestFramer::Progress RequestFramer::Refuse(int status, std::string reason) {
    phase_ = Phase::refused;
    refusal_ = {status, std::move(reason)};
    return Progress::refused;
}

bool RequestFramer::Line(std::string_view received, std::size_t at, std::string_view* line) const {
    std::size_t end = received.find(kLineEnd, at);
    if (end == std::string_view::npos) return false;
    *line = received.substr(at, end - at);
    return true;
}

RequestFramer::Progress RequestFramer::Scan(std::string_view received) {
    Progress progress = ScanPhase(received);
    // Until a request is whole, all that came is this request.
    if (progress == Progress::needMore && received.size() > maxRequestBytes()) {
        return Refuse(413, "the request is larger than " + std::to_string(maxRequestBytes()) + " bytes");
    }
    return progress;
}

RequestFramer::Progress RequestFramer::ScanPhase(std::string_view received) {
    switch (phase_) {
        case Phase::done: return Progress::complete;
        case Phase::refused: return Progress::refused;
        case Phase::head: return ScanHead(received);
        case Phase::lengthBody:
            if (received.size() < end_) return Progress::needMore;
            phase_ = Phase::done;
            return Progress::complete;
        default: return ScanChunks(received);
    }
}

RequestFramer::Progress RequestFramer::ScanHead(std::string_view received) {
    const std::size_t tooLong = limits_.headBytes + 1;
    // The search steps back three bytes because the four-byte terminator may have been split
    // between two reads.
    std::size_t blank = received.find("\r\n\r\n", scanned_ < 3 ? 0 : scanned_ - 3);
    if (blank == std::string_view::npos || blank + 4 > limits_.headBytes) {
        // A terminator found past the limit also lands here, since the buffer then holds at least
        // headBytes + 1 bytes. A head of exactly headBytes passes.
        if (received.size() >= tooLong) {
            return Refuse(431, "the request head is larger than " + std::to_string(limits_.headBytes) + " bytes");
        }
        scanned_ = received.size();
        return Progress::needMore;
    }
    const std::size_t headEnd = blank + 4;
    const Framing framing = ReadFraming(received.substr(0, blank + 2));
    expectsContinue_ = framing.expectsContinue;
    at_ = headEnd;
    if (framing.transferEncodings > 0) {
        if (framing.contentLengths > 0) return Refuse(400, "a request has a Content-Length or chunks, not both");
        if (framing.transferEncodings > 1 || !framing.chunked) {
            return Refuse(501, "only the chunked transfer coding is served");
        }
        phase_ = Phase::chunkSize;
        return ScanChunks(received);
    }
    if (framing.badContentLength) return Refuse(400, "bad Content-Length");
    // Checked before the cast and the addition below, so neither works with an unbounded length.
    // Without a Content-Length the length is 0 and the request ends with its head.
    if (framing.contentLength > limits_.bodyBytes) return Refuse(413, BodyTooLargeReason(limits_.bodyBytes));
    end_ = headEnd + static_cast<std::size_t>(framing.contentLength);
    phase_ = Phase::lengthBody;
    // The body may have arrived together with the head, so it is checked at once instead of
    // waiting for more bytes.
    return ScanPhase(received);
}

// Each `break` leaves the switch and loops into the new phase, until the bytes run out or the
// request ends. For "5\r\nhello\r\n0\r\n\r\n", at_ moves on by 3, 5, 2, 3 and 2, so the body takes
// 15 bytes on the wire.
RequestFramer::Progress RequestFramer::ScanChunks(std::string_view received) {
    for (;;) {
        std::string_view line;
        switch (phase_) {
            case Phase::chunkSize: {
                if (!Line(received, at_, &line)) {
                    // The longest line allowed may still lack its line feed.
                    if (received.size() - at_ > kMaxChunkSizeLine + 1) return Refuse(400, "bad chunked body");
                    return Progress::needMore;
                }
                std::uint64_t size = 0;
                auto [last, error] = std::from_chars(line.data(), line.data() + line.size(), size, 16);
                // `last` marks the end of the hexadecimal digits. "1a" gives 26 and "1a;x=y" too,
                // with the extension ignored; "0x5" stops after the 0 and is refused for the "x5"
                // left over.
                std::string_view rest = Trimmed(line.substr(last - line.data()));
                if (last == line.data() || error != std::errc() || line.size() > kMaxChunkSizeLine ||
                    (!rest.empty() && rest.front() != ';')) {
                    return Refuse(400, "bad chunked body");
                }
                // bodySize_ never exceeds the limit, so the subtraction cannot wrap, whereas
                // adding a huge chunk size to bodySize_ could.
                if (size > limits_.bodyBytes - bodySize_) return Refuse(413, BodyTooLargeReason(limits_.bodyBytes));
                bodySize_ += size;
                at_ += line.size() + 2;
                chunkLeft_ = static_cast<std::size_t>(size);
                phase_ = size == 0 ? Phase::lastChunkEnd : Phase::chunkData;
                break;
            }
            case Phase::chunkData: {
                // Takes what has arrived of the chunk and remembers the remainder, so a chunk may
                // be spread over many reads.
                std::size_t taken = std::min(chunkLeft_, received.size() - at_);
                at_ += taken;
                chunkLeft_ -= taken;
                if (chunkLeft_ > 0) return Progress::needMore;
                phase_ = Phase::chunkEnd;
                break;
            }
            case Phase::chunkEnd:
            case Phase::lastChunkEnd: {
                if (received.size() < at_ + 2) return Progress::needMore;
                // The library reads no trailer fields, so none is framed either.
                if (received.substr(at_, 2) != kLineEnd) return Refuse(400, "bad chunked body");
                at_ += 2;
                // After a data chunk another size line follows; after the zero-size chunk this
                // CRLF closes the request.
                if (phase_ == Phase::chunkEnd) {
                    phase_ = Phase::chunkSize;
                    break;
                }
                end_ = at_;
                phase_ = Phase::done;
                return Progress::complete;
            }
            default: return Progress::needMore;
        }
    }
}

}  // namespace scoreserver
