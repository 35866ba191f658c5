// The text table as start-up reads it from assets/text/texts.tsv.
#include "fuzz/FuzzSupport.h"
#include "game/localisation/AllLanguages.h"

#include <cstddef>
#include <cstdint>

namespace {

// Loads the input as the text table and checks the static AllLanguages rows afterwards. A refused
// table must leave them as they were; an accepted one must have text for every language in every
// row and item, and its entries must be found by key. The tables are static, so what one input
// loads is still there when the next one starts.
bool RowFilled(const LangRow& row) {
    for (const std::string& entry : row)
        if (entry.empty()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // This is a copy, so a load that overwrote the row before failing would show as a difference.
    // For the items only the count is compared.
    const LangRow before = AllLanguages::listLanguage;
    const std::size_t heroesBefore = AllLanguages::heroInfoHero.size();

    auto error = AllLanguages::LoadFromText(fuzz::AsText(data, size), "fuzz.tsv");
    if (error) {
        // A refused table changes nothing the game may already show.
        fuzz::Check(error->starts_with("fuzz.tsv:"), "the message names the file");
        fuzz::Check(AllLanguages::listLanguage == before, "a refused table leaves the rows as they were");
        fuzz::Check(AllLanguages::heroInfoHero.size() == heroesBefore, "a refused table leaves the items");
        return 0;
    }
    fuzz::Check(AllLanguages::IsLoaded(), "an accepted table marks the texts loaded");
// The row lists apply this macro to each name they hold, and #name puts that name into the
// message, so a failure tells which row has a gap.
#define ZV_CHECK_ROW(name) fuzz::Check(RowFilled(AllLanguages::name), "row " #name " has every language");
    ZV_TEXT_ROWS(ZV_CHECK_ROW)
    ZV_TEXT_COMPOSED_ROWS(ZV_CHECK_ROW)
#undef ZV_CHECK_ROW
#define ZV_CHECK_ITEMS(name)                                                                       \
    fuzz::Check(!AllLanguages::name.empty(), "items " #name " has item 0");                        \
    for (const LangRow& row : AllLanguages::name) fuzz::Check(RowFilled(row), "every item of " #name " is filled"); \
    fuzz::Check(AllLanguages::Find(#name ".0") == &AllLanguages::name[0], "items " #name " found by key");
    ZV_TEXT_ITEM_ROWS(ZV_CHECK_ITEMS)
#undef ZV_CHECK_ITEMS
    fuzz::Check(AllLanguages::Find("listLanguage") == &AllLanguages::listLanguage, "rows are found by key");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    return 0;
}
