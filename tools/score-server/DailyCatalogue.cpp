/*
 * Loads a text file of records and picks one for a given day. Load trims and splits each line,
 * checks its field count, its id and then the rule's own check, and keeps what passes in file
 * order. A bad line is logged and skipped, so it doesn't cost the rest of the file. RecordFor maps
 * the day number onto the kept records, so adding, removing or reordering lines changes which
 * record a day gets.
 */
#include "tools/score-server/DailyCatalogue.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdio.h>

namespace scoreserver {
namespace {

constexpr std::size_t kMaxIdLength = 16;

// The fields are views into the line and live only as long as its text. Empty fields count: "a;;b"
// gives three, and an empty line gives one.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        std::size_t semicolon = line.find(';');
        fields.push_back(line.substr(0, semicolon));
        if (semicolon == std::string_view::npos) return fields;
        line.remove_prefix(semicolon + 1);
    }
}

bool IsIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

std::string_view TrimmedLine(std::string_view line) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

}  // namespace

DailyCatalogue DailyCatalogue::Load(const std::filesystem::path& file, const RecordRule& rule, const LogLine& log) {
    DailyCatalogue catalogue;
    const std::string where = file.filename().string();
    std::ifstream in(file);
    if (!in) {
        log(where + ": cannot read " + file.string() + "; every " + std::string(rule.what) + " request answers null");
        return catalogue;
    }
    std::set<std::string, std::less<>> ids;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        std::string_view line = TrimmedLine(text);
        // Skipped lines still advance the number, so the log names the line as an editor shows it.
        if (line.empty() || line.front() == '#') continue;
        auto refuse = [&](const std::string& why) {
            log(where + ":" + std::to_string(number) + ": " + why + "; line skipped");
        };
        std::vector<std::string_view> fields = Split(line);
        if (fields.size() != rule.fieldsAfterId + 1) {
            refuse("expected " + std::to_string(rule.fieldsAfterId + 1) + " fields separated by ';', found " +
                   std::to_string(fields.size()));
            continue;
        }
        std::string_view id = fields.front();
        if (id.empty() || id.size() > kMaxIdLength || !std::all_of(id.begin(), id.end(), IsIdCharacter)) {
            refuse("the id must be 1 to 16 letters, digits, '-' or '_'");
            continue;
        }
        if (ids.contains(id)) {
            refuse("the id " + std::string(id) + " is used twice");
            continue;
        }
        fields.erase(fields.begin());
        // The count was checked above, so a rule may index its fields without looking at the size.
        if (std::string why = rule.check(fields); !why.empty()) {
            refuse(why);
            continue;
        }
        // An id is taken only once its line is accepted; a refused line leaves it free for a later
        // one.
        ids.emplace(id);
        catalogue.records_.push_back({std::string(id), std::string(line.substr(id.size() + 1))});
    }
    if (catalogue.records_.empty()) {
        log(where + ": no " + std::string(rule.what) + " records; every " + std::string(rule.what) +
            " request answers null");
    }
    return catalogue;
}

std::optional<std::string> DailyCatalogue::RecordFor(std::chrono::sys_days day) const {
    if (records_.empty()) return std::nullopt;
    auto count = static_cast<long long>(records_.size());
    long long number = day.time_since_epoch().count();
    // Days before 1970 are negative, and so is their remainder: with 5 records, day -1 gives -1,
    // then 4 after adding the count, and the last modulo keeps it. Day 7 gives 2, then 7, then 2
    // again.
    const Record& record = records_[static_cast<std::size_t>(((number % count) + count) % count)];
    return record.id + ";" + IsoDate(day) + ";" + record.fields;
}

std::string IsoDate(std::chrono::sys_days day) {
    std::chrono::year_month_day date(day);
    char text[16];
    snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
             static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace scoreserver
