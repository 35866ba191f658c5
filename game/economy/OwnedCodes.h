#pragma once
// What the player owns of a catalogue (characters, boards) and what an entry of it costs, as read
// from saved progress and from the catalogue's data.
#include "game/core/Modules.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace owned {

// The saved codes that the catalogue has, each once, in the order saved; `always` (owned by
// every player) first when the saved list lacks it. A code the catalogue lacks is dropped here
// only: the stored text keeps it until the list is next saved.
StringList Clean(const StringList& saved, std::span<const std::string> catalogue, std::string_view always);

// The owned lists and the selections of Modules checked against the two catalogues: each list
// cleaned, and a selection the player does not own set back to the default. One log line for
// each that changed.
void Settle(std::span<const std::string> characters, std::span<const std::string> boards);

// The price in coins of a catalogue entry: a whole number from 0. Anything else is logged in one
// line naming `entry`, and none is returned: the entry cannot be bought.
std::optional<int> CheckedPrice(float cost, std::string_view entry);

// Whether the list holds the code.
bool Holds(const StringList& list, std::string_view code);

}  // namespace owned
