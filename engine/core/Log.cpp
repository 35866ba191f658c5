/*
 * Sends each line to the installed sink, or to stderr when the sink is empty.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
}  // namespace

void Log::Line(std::string_view text) {
    if (auto& sink = CurrentSink()) {
        sink(text);
        return;
    }
    // The view need not be null-terminated, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

}  // namespace engine
