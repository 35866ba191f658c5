#pragma once
#include <initializer_list>

// The counted stocks a player keeps and the best score, as the store holds them.
//
// Two copies of the game may play on one data folder at once. A stock is therefore never
// written as the total one copy holds: banking adds what this copy changed since it last read
// or wrote the stock (earned, spent, granted) to what the store holds now, inside one store
// transaction, and the best score is kept as the higher of the two. The copy then holds what
// the store holds, the other copies' earnings included. A bank that cannot reach the store
// leaves the change pending for the next one.
class StockBank {
public:
    enum class Stock { coins, keys, boards, headStarts, scoreBoosters };
    static constexpr std::initializer_list<Stock> kEveryStock = {Stock::coins, Stock::keys, Stock::boards,
                                                                 Stock::headStarts, Stock::scoreBoosters};

    // Reads every stock as start-up does (the defaults where the store has none or the copies
    // disagree) and remembers what was read.
    static void Load();
    // Banks `stocks`, and with `bestScore` the best score, in one transaction. False when no
    // store kept it (nothing is changed then, and the change stays pending).
    static bool Bank(std::initializer_list<Stock> stocks, bool bestScore);
};
