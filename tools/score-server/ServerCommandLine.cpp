/*
 * Turns the argument list into settings in one pass from left to right, stopping at the first
 * mistake with its reason in the caller's string. A repeated flag overwrites its earlier value.
 */
#include "tools/score-server/ServerCommandLine.h"

#include <charconv>

namespace scoreserver {
namespace {

std::optional<int> Port(const std::string& text) {
    int port = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // Parsing stops at the first character that is no digit, so the end is checked too: "80x"
    // reads as 80 but is refused, and 70000 fits an int but not the range.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

}  // namespace

std::optional<ServerArguments> ParseServerArguments(const std::vector<std::string>& args, std::string* error) {
    ServerArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            // Help wins over whatever follows it and needs no --db.
            parsed.help = true;
            return parsed;
        }
        if (flag != "--db" && flag != "--port" && flag != "--host" && flag != "--catalogue" &&
            flag != "--config") {
            *error = "unknown argument " + flag;
            return std::nullopt;
        }
        if (i + 1 == args.size() || args[i + 1].empty()) {
            *error = flag + " needs a value";
            return std::nullopt;
        }
        // Steps past the value, so it is never read as a flag: "--db --port" names a database
        // "--port".
        const std::string& value = args[++i];
        if (flag == "--db") {
            parsed.db = value;
        } else if (flag == "--host") {
            parsed.host = value;
        } else if (flag == "--catalogue") {
            parsed.catalogue = value;
        } else if (flag == "--config") {
            // Only --port is left by now, so the final else means a bad number.
            parsed.config = value;
        } else if (std::optional<int> port = Port(value)) {
            parsed.port = *port;
        } else {
            *error = "--port must be a number from 0 to 65535";
            return std::nullopt;
        }
    }
    if (parsed.db.empty()) {
        *error = "--db is required";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace scoreserver
