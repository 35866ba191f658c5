#pragma once
#include <functional>
#include <string_view>

namespace scoreserver {

// Where the server writes what went wrong, one line per call (no newline). Called from any
// thread.
using LogLine = std::function<void(std::string_view line)>;

// Lines on standard error, prefixed with the server's name.
LogLine StandardErrorLog();

}  // namespace scoreserver
