/*
 * Loads the tab-separated text table into the static rows of AllLanguages and answers look-ups on
 * them. Parse turns the text into a map of raw rows, Fill moves those rows into a temporary
 * Filled, and LoadFromText moves that into the static members once both have succeeded. The row
 * lists in the header drive the fields, the filling, the storing and Find alike, so a row added to
 * them needs its line in the table too. Errors travel as optional strings, where an empty optional
 * means success.
 */
#include "game/localisation/AllLanguages.h"

#include "engine/core/AssetPaths.h"
#include "engine/core/TextFile.h"
#include "game/localisation/TextSettings.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <stdexcept>

namespace {

// The position here is the language index: EN is 0 and VN is 10. Parse refuses a header whose
// columns stand in another order.
constexpr std::array<std::string_view, kLanguageCount> kColumns = {"EN", "RU", "FR", "DE", "ES", "PT",
                                                                   "SA", "JP", "KR", "CN", "VN"};

// A table row takes one line, so a line break inside an entry is written as a backslash and an n.
// A backslash before another character, or at the very end, is kept as it is.
std::string DecodeEntry(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += raw[i];
        }
    }
    return out;
}

// The fields are views into the line and must not outlive its text. Empty fields are kept, so two
// tabs in a row give an empty entry that Parse can report, and the later columns do not shift.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the searched text
    // is not replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Splits "name.N" into its name and item index.
bool SplitItemKey(std::string_view key, std::string_view& name, size_t& item) {
    size_t dot = key.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string_view digits = key.substr(dot + 1);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), item);
    // The whole tail must be digits: "shopPackage.2" gives item 2, while "shopPackage.2x" stops at
    // the x and is refused.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
    name = key.substr(0, dot);
    return true;
}

using RawTable = std::map<std::string, LangRow, std::less<>>;

std::optional<std::string> Parse(std::string_view text, std::string_view source, RawTable& rows) {
    auto fail = [&](int line, const std::string& what) {
        return std::optional<std::string>(std::string(source) + ":" + std::to_string(line) + ": " + what);
    };
    // A UTF-8 byte order mark would otherwise stick to the first field, and the header check
    // against "key" would fail.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNo = 0;
    bool header = true;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are skipped, so that the number in an error is the line's
        // place in the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto fields = SplitTabs(line);
        if (header) {
            header = false;
            bool ok = fields.size() == kLanguageCount + 1 && fields[0] == "key";
            // A wrong field count has already cleared `ok`, which keeps this loop from reading
            // past the end of `fields`.
            for (int i = 0; ok && i < kLanguageCount; ++i) ok = fields[i + 1] == kColumns[i];
            if (!ok) return fail(lineNo, "header must be 'key' and the columns EN RU FR DE ES PT SA JP KR CN VN");
            continue;
        }
        std::string key(fields[0]);
        if (fields.size() != kLanguageCount + 1)
            return fail(lineNo, "row '" + key + "' has " + std::to_string(fields.size() - 1) +
                                    " entries, needs " + std::to_string(kLanguageCount));
        LangRow row;
        for (int i = 0; i < kLanguageCount; ++i) {
            if (fields[i + 1].empty())
                return fail(lineNo, "row '" + key + "' has an empty " + std::string(kColumns[i]) + " entry");
            row[i] = DecodeEntry(fields[i + 1]);
        }
        // emplace leaves an existing row alone and reports false, so a repeated key is an error
        // and does not silently override the first.
        if (!rows.emplace(key, std::move(row)).second) return fail(lineNo, "row '" + key + "' appears twice");
    }
    if (header) return fail(0, "the table is empty");
    return std::nullopt;
}

// Staging copy of the table's rows. An error halfway through Fill discards it and leaves the texts
// in use untouched.
struct Filled {
#define ZV_FIELD_ROW(name) LangRow name;
#define ZV_FIELD_ITEMS(name) LangItems name;
    ZV_TEXT_ROWS(ZV_FIELD_ROW)
    ZV_TEXT_COMPOSED_ROWS(ZV_FIELD_ROW)
    ZV_TEXT_ITEM_ROWS(ZV_FIELD_ITEMS)
#undef ZV_FIELD_ROW
#undef ZV_FIELD_ITEMS
};

// The row is removed as it is handed over, so what remains in the map when Fill has finished is a
// row that no field asked for.
std::optional<std::string> Take(RawTable& rows, std::string_view key, LangRow& out, std::string_view source) {
    auto it = rows.find(key);
    if (it == rows.end()) return std::string(source) + ": row '" + std::string(key) + "' is missing";
    out = std::move(it->second);
    rows.erase(it);
    return std::nullopt;
}

// Items are numbered from 0 without gaps. With rows .0, .1 and .3, the loop stops at the missing
// .2 with two items, and Fill then reports .3 as an unknown row.
std::optional<std::string> TakeItems(RawTable& rows, std::string_view name, LangItems& out, std::string_view source) {
    out.clear();
    for (size_t i = 0;; ++i) {
        auto it = rows.find(std::string(name) + "." + std::to_string(i));
        if (it == rows.end()) break;
        out.push_back(std::move(it->second));
        rows.erase(it);
    }
    if (out.empty()) return std::string(source) + ": row '" + std::string(name) + ".0' is missing";
    return std::nullopt;
}

std::optional<std::string> Fill(RawTable rows, std::string_view source, Filled& f) {
#define ZV_TAKE_ROW(name) \
    if (auto e = Take(rows, #name, f.name, source)) return e;
#define ZV_TAKE_ITEMS(name) \
    if (auto e = TakeItems(rows, #name, f.name, source)) return e;
    ZV_TEXT_ROWS(ZV_TAKE_ROW)
    ZV_TAKE_ROW(menuInforDetail)
    ZV_TAKE_ROW(menuInforStart)
    ZV_TAKE_ROW(menuInforEnd)
    ZV_TEXT_ITEM_ROWS(ZV_TAKE_ITEMS)
#undef ZV_TAKE_ROW
#undef ZV_TAKE_ITEMS
    LangRow prefix, suffix;
    // The invite note has no row of its own name in the table; it is stored as the text before and
    // after the reward figure.
    if (auto e = Take(rows, "menuNoteInvite.prefix", prefix, source)) return e;
    if (auto e = Take(rows, "menuNoteInvite.suffix", suffix, source)) return e;
    if (!rows.empty()) return std::string(source) + ": unknown row '" + rows.begin()->first + "'";

    // The figure is written into the texts here, so a later change of the reward shows only after
    // another load.
    const std::string reward = std::to_string(TextSettings::InviteReward());
    for (int i = 0; i < kLanguageCount; ++i) {
        f.menuNoteInvite[i] = prefix[i] + reward + suffix[i];
        for (LangRow* row : {&f.menuInforDetail, &f.menuInforStart, &f.menuInforEnd})
            (*row)[i] = ReplaceAll((*row)[i], "{game}", AllLanguages::gameName);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AllLanguages::LoadFromText(std::string_view table, std::string_view source) {
    RawTable rows;
    if (auto error = Parse(table, source, rows)) return error;
    Filled filled;
    if (auto error = Fill(std::move(rows), source, filled)) return error;
// Nothing below can report an error, so the static rows change together or not at all.
#define ZV_STORE(name) AllLanguages::name = std::move(filled.name);
    ZV_TEXT_ROWS(ZV_STORE)
    ZV_TEXT_COMPOSED_ROWS(ZV_STORE)
    ZV_TEXT_ITEM_ROWS(ZV_STORE)
#undef ZV_STORE
    loaded_ = true;
    return std::nullopt;
}

std::optional<std::string> AllLanguages::Load(const std::filesystem::path& file) {
    auto text = engine::ReadTextFile(file);
    if (!text) return file.string() + ": cannot be read";
    return LoadFromText(*text, file.string());
}

// loaded_ is set only by a successful load, so a call after a failed one tries the file again.
void AllLanguages::EnsureLoaded() {
    if (loaded_) return;
    if (auto error = Load(engine::AssetPaths::Resolve("text/texts.tsv"))) throw std::runtime_error(*error);
}

// Plain and composed names are compared first, and only then is the key split as an item key. A
// pointer to an item row does not survive another load, which replaces the vectors.
const LangRow* AllLanguages::Find(std::string_view key) {
#define ZV_FIND_ROW(name) \
    if (key == #name) return &AllLanguages::name;
    ZV_TEXT_ROWS(ZV_FIND_ROW)
    ZV_TEXT_COMPOSED_ROWS(ZV_FIND_ROW)
#undef ZV_FIND_ROW
    std::string_view name;
    size_t item = 0;
    if (!SplitItemKey(key, name, item)) return nullptr;
// The parameter is called `row` because the body needs the local variable `name`, which a
// parameter of that name would replace. An item past the end gives null.
#define ZV_FIND_ITEM(row) \
    if (name == #row) return item < AllLanguages::row.size() ? &AllLanguages::row[item] : nullptr;
    ZV_TEXT_ITEM_ROWS(ZV_FIND_ITEM)
#undef ZV_FIND_ITEM
    return nullptr;
}

// Now indexes a row with this result unchecked, so the clamp keeps it in range: -1 gives 0 and 42
// gives 10.
int AllLanguages::CurrentIndex() { return std::clamp(TextSettings::ChosenLanguage(), 0, kLanguageCount - 1); }

// With 1 stored and 3 forced for this run, 1 is saved while 3 shows; once the player picks 5, 5 is
// saved.
int AllLanguages::LanguageToSave() {
    const int shown = CurrentIndex();
    return languageForRun >= 0 && shown == languageForRun ? storedLanguage : shown;
}

// The match is exact, including case, and needs the table loaded: before that the codes are empty
// strings and "EN" gives -1.
int AllLanguages::IndexOfShortCode(std::string_view code) {
    auto it = std::find(listLangShort.begin(), listLangShort.end(), code);
    return it == listLangShort.end() ? -1 : static_cast<int>(it - listLangShort.begin());
}

bool AllLanguages::Supported(int index) {
    return index >= 0 && index < static_cast<int>(listSupport.size()) && listSupport[static_cast<std::size_t>(index)];
}
