#pragma once
#include "tools/score-server/ScoreStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace scoreserver {

// The body of a list answer: one "name;avatar;value\n" line per entry in the given order, or
// "null" for none. A player without a picture shows "Null".
std::string ListBody(const std::vector<RankedEntry>& entries);

// A stored field as it may appear in a list line: ';', line breaks and every other ASCII control
// character become spaces, so no name can add a field or a line. Other UTF-8 is kept.
std::string ListField(std::string_view stored);

}  // namespace scoreserver
