#pragma once
#include <string>

namespace engine {

// Opens an address in the system browser. Headless runs (and SDL builds without it) only log
// "open URL <address>". False when nothing was opened.
bool OpenUrl(const std::string& address);

}  // namespace engine
