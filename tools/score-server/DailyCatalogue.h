#pragma once
#include "tools/score-server/ServerLog.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scoreserver {

// What a catalogue line must hold after its id: the number of fields and a check that returns why
// the fields are refused, or "".
struct RecordRule {
    std::string_view what;  // "mission", for the log
    std::size_t fieldsAfterId;
    std::function<std::string(const std::vector<std::string_view>& fields)> check;
};

// The records a daily endpoint rotates through: the UTC day number modulo their count picks one,
// so consecutive days get different records.
class DailyCatalogue {
public:
    DailyCatalogue() = default;

    // One record per line without its date ("id;field;..."); blank lines and lines starting with
    // '#' are skipped. Logs each refused line by number, and once why nothing is left if nothing is.
    static DailyCatalogue Load(const std::filesystem::path& file, const RecordRule& rule, const LogLine& log);

    std::size_t size() const { return records_.size(); }
    // "id;YYYY-MM-DD;field;..." with that day's date; none when the catalogue is empty.
    std::optional<std::string> RecordFor(std::chrono::sys_days day) const;

private:
    struct Record {
        std::string id;
        std::string fields;  // after the id, ';'-joined as in the file
    };
    std::vector<Record> records_;
};

// "YYYY-MM-DD".
std::string IsoDate(std::chrono::sys_days day);

}  // namespace scoreserver
