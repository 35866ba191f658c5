#pragma once
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// Diagnostics are plain text lines without levels. Tests may capture them.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Line(std::string_view text);

    template <class... Args>
    static void Write(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        Line(out.str());
    }

    // Replaces the output (stderr by default); returns the previous sink.
    static Sink SetSink(Sink sink);
};

}  // namespace engine
