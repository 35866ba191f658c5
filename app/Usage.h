#pragma once
#include <string>

// What --help prints: every flag with its default, the scene names, the script commands and
// the exit codes.
std::string UsageText();
// What --version prints.
std::string VersionText();
