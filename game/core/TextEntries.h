#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Lists kept as one text, entries joined by a separator (';' unless said): saved unlocks and
// counts, the track's queued codes, the score server's records.
//
// An empty text is no entries, so that an empty list saved and read back stays empty. Otherwise
// every separator ends an entry, and empty entries are kept where they stand: "a;;b" is three
// entries and "a;" two, the last empty, which a record with a blank last field needs.
std::vector<std::string_view> SplitEntries(std::string_view text, char separator = ';');

// Entry `index` of the text, or "" when it has fewer entries.
std::string_view EntryAt(std::string_view text, std::size_t index, char separator = ';');

// The reverse of SplitEntries for lists without the separator inside an entry.
std::string JoinEntries(std::span<const std::string> entries, char separator = ';');
