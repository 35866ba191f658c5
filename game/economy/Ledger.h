#pragma once
// Every value the player keeps, one row each: start-up reads every row, a writer saves its row,
// and a stock (a row with a reward kind) changes only through StockLedger's Grant and Spend.
#include "engine/platform/Clock.h"
#include "engine/ui/Sprite.h"
#include "game/core/Modules.h"
#include "game/core/StockLedger.h"

#include <optional>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

class Ledger {
public:
    // How a row's value is written as text.
    enum class Form {
        count,       // a whole number
        text,        // the text as it is
        list,        // entries joined by ";"
        point,       // a length in thousandths ("-1235" for -1.235)
        counts,      // several whole numbers joined by ";"
        bestScore,   // the score, rounded; never lowered by a save
        language,    // the language's short code ("EN")
        onlineName,  // a name without spaces; when none, the fallback and a number to 999
        plainCount,  // the store's own whole number, not enciphered
        launches,    // the store's own whole number, not enciphered: the launches so far; saving it
                     // counts this launch, one added to what the store holds, under its lock
        dateStamp,   // a local date and time, six plain numbers under the key as a prefix ("Year" to
                     // "Second"); each one missing reads as the current time's
    };
    // What a row is saved with.
    enum class Group {
        own,            // its own writer
        settings,       // every setting at once (Modules::SaveSettingValue)
        trackPosition,  // its own writer; a new version of the game forgets it
    };
    using Field = std::variant<int*, float*, std::string*, StringList*, std::vector<int*>, engine::LocalDateTime*>;

    struct Row {
        std::string_view key;    // the protected entry in the preference store
        Field held;
        Form form;
        std::string_view fallback;  // read when the store has none, or its two copies disagree
        Group group = Group::own;
        std::optional<Stock> kind{};            // a stock: what rewards call it
        // A stock: the most a gain brings it to. Another count: the most it may be; a saved value
        // outside 0 to it reads as the nearest end, with a line naming the entry. Null: none.
        const int* cap = nullptr;
        int* banked = nullptr;                  // a stock: what the store held when this copy last synced it
        engine::SpritePtr (*icon)() = nullptr;  // a stock: the picture of a reward of it
    };

    static std::span<const Row> Rows();
    static const Row& RowOf(Stock kind);

    // Reads every row, in table order (the defaults where the store has none). Without a store
    // nothing changes.
    static void Load();
    // Saves the row holding `field`, or `row`; a stock is banked (see StockLedger). False when
    // no row holds it or no store took it.
    static bool Save(const void* field);
    static bool SaveRow(const Row& row);
    // The date stamp saved under `prefix` (a dateStamp row), read from the store as it is now.
    static engine::LocalDateTime ReadStamp(std::string_view prefix);
    // Stamps the current local time under `prefix` (a dateStamp row); false when no row has that
    // prefix or no store took it.
    static bool Stamp(std::string_view prefix);
    // Every settings row, in one commit.
    static void SaveSettings();
    // Forgets every track-position row: deleted, and read back as its default.
    static void ForgetTrackPosition();
    // Banks `kinds`, and with `bestScore` the best score, in one store transaction: what this
    // copy changed since it last synced a stock is added to what the store holds now. False
    // when no store kept it (the change then stays pending for the next bank).
    static bool Bank(std::initializer_list<Stock> kinds, bool bestScore);

    // What coins buy: one more of a stock (up to its cap), the next level of a count row (up to
    // its cap), or a code added to an owned list row.
    struct OneMore { Stock kind; };
    struct NextLevel { int* level; };
    struct OwnedCode { StringList* list; std::string_view code; };
    using Goods = std::variant<OneMore, NextLevel, OwnedCode>;
    enum class Purchase { bought, notEnoughCoin, atMost, owned, notKept };
    // Takes `price` coins and writes what they buy in one store transaction, both checked against
    // what the store holds now (with what this copy has not banked yet), so a purchase is kept
    // whole or not at all, and two copies on one folder neither spend the same coins nor
    // overwrite each other's goods. Coins are checked first. StockChanged is posted for the coins
    // and a stock granted. Refused (notEnoughCoin, atMost at the cap or top level, owned when the
    // list has the code, notKept when no store kept it) changing nothing. Without a store the
    // check is against this copy, and the change waits for the next save.
    static Purchase Buy(int price, const Goods& goods, std::string_view source);
};
