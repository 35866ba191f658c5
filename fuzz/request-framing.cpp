// Where a request ends in what a connection received: the same however the bytes are split
// across reads, and never an open end past the bound on one request.
#include "fuzz/FuzzSupport.h"
#include "tools/score-server/RequestFramer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using scoreserver::RequestFramer;

struct Outcome {
    RequestFramer::Progress progress;
    std::size_t size = 0;
    int status = 0;
};

// Feeds `bytes` in pieces of `step` bytes, as reads would bring them.
Outcome Frame(std::string_view bytes, std::size_t step) {
    RequestFramer framer(RequestFramer::Limits{});
    RequestFramer::Progress progress = RequestFramer::Progress::needMore;
    for (std::size_t end = std::min(step, bytes.size());; end = std::min(end + step, bytes.size())) {
        progress = framer.Scan(bytes.substr(0, end));
        if (progress != RequestFramer::Progress::needMore || end == bytes.size()) break;
    }
    Outcome outcome{progress};
    if (progress == RequestFramer::Progress::complete) outcome.size = framer.requestSize();
    if (progress == RequestFramer::Progress::refused) {
        outcome.status = framer.refusal().status;
        fuzz::Check(framer.refusal().reason.find('\n') == std::string_view::npos, "a refusal is one line");
    }
    if (progress == RequestFramer::Progress::needMore) {
        fuzz::Check(bytes.size() <= framer.maxRequestBytes(), "an unfinished request stays within the bound");
    }
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks how the rest is split.
    const std::size_t step = 1 + data[0] % 64;
    const std::string_view bytes = fuzz::AsText(data + 1, size - 1);
    const Outcome whole = Frame(bytes, bytes.size() + 1), split = Frame(bytes, step);
    fuzz::Check(split.progress == whole.progress && split.size == whole.size && split.status == whole.status,
                "the outcome does not depend on how the bytes were split");
    fuzz::Check(whole.size <= bytes.size(), "a request is within what came");
    return 0;
}
