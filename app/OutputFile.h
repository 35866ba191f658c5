#pragma once
#include <optional>
#include <string>

// Why a file the run is asked to write (report, picture) cannot be written, checked before the
// run starts so that minutes of running do not end in a lost result; nothing when it can.
// Leaves an existing file as it was and removes none it did not create.
std::optional<std::string> WhyNotWritable(const std::string& path);
