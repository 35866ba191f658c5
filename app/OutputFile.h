#pragma once
#include <optional>
#include <string>

// Why a file the run is asked to write (report, picture) cannot be written, checked before the
// run starts so that minutes of running do not end in a lost result; nothing when it can.
// Leaves an existing file as it was and removes none it did not create.
std::optional<std::string> WhyNotWritable(const std::string& path);

// Whether two paths name one file, whether or not it exists yet ("out/./a.png", "out/a.png").
bool SameFile(const std::string& a, const std::string& b);
