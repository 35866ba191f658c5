#pragma once
#include <string_view>

namespace scoreserver {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past
// U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace scoreserver
