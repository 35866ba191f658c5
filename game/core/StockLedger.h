#pragma once
// What the game asks of the ledger of stocks. The ledger itself, with the table of every stored
// value, is game/economy/Ledger; it defines these, so that the flow in game/core reaches it
// without including a folder above its own.
#include "engine/ui/Sprite.h"

#include <cstdint>
#include <string_view>

// The stocks a player keeps and is rewarded with, in the order rewards number them (a goal's
// reward kind 0 is coins, 1 keys, ...).
enum class Stock : std::int32_t { coins, keys, boards, headStarts, scoreBoosters };

std::string_view ToString(Stock kind);

class StockLedger {
public:
    // Adds `n` (at least 0) up to the stock's cap, saves it and posts StockChanged with what was
    // really added and `source` ("track", "goal", "ad", ...). What the store holds above the cap
    // stays. The amount added.
    static int Grant(Stock kind, int n, std::string_view source);
    // Takes `n` when the store, together with what this copy has not banked yet, holds at least
    // that; saves it and posts StockChanged. The check and the write are one store transaction,
    // so two copies of the game on one data folder cannot spend the same coins. Without a
    // reachable store the check is against what this copy holds, and the spend waits for the
    // next bank. False, changing nothing, when there is not enough.
    static bool Spend(Stock kind, int n, std::string_view source);
    // Sets `flag` (a count of a stored row, 0 until something given once has been given) to 1,
    // reading and writing the store in one transaction, so that of two copies of the game only
    // one finds it unset. False, with the flag as the store holds it, when it was set already
    // (here or by another copy), no row holds it or no store kept the change.
    static bool ClaimOnce(int* flag);
    // What this copy holds now.
    static int Held(Stock kind);
    // The picture of a reward of it (the reward pop-up's); null when there is none.
    static engine::SpritePtr BonusIcon(Stock kind);
};
