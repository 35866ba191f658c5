#pragma once
#include <string_view>

// The score server's endpoints, each the configured base address followed by its path. Without
// a configured server the links stay empty and no request is made.
void ComposeServerLinks(std::string_view serverUrl);
