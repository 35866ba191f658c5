/*
 * Brings saved ownership into line with the catalogues and turns a catalogue price into a whole
 * number of coins. Settle works directly on the lists and selections in Modules: each list goes
 * through Clean, and each selection is then looked up in its list with Holds. Both steps fall back
 * on the same default code.
 */
#include "game/economy/OwnedCodes.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace owned {
namespace {

constexpr std::string_view kDefaultCode = "001";

std::string Joined(const StringList& list) {
    std::string out;
    for (const std::string& code : list) out += (out.empty() ? "" : ";") + code;
    return out;
}

void SettleList(StringList& list, std::span<const std::string> catalogue, std::string_view what) {
    StringList clean = Clean(list, catalogue, kDefaultCode);
    // An unchanged list returns here, so sound progress is neither logged nor written.
    if (clean == list) return;
    engine::Log::Write("Saved progress: the owned ", what, " \"", Joined(list), "\" read as \"", Joined(clean),
                       "\" (codes the game does not have, or repeated, left out)");
    list = std::move(clean);
}

void SettleChoice(std::string& code, const StringList& owned, std::string_view what) {
    if (Holds(owned, code)) return;
    engine::Log::Write("Saved progress: the ", what, " in use \"", code, "\" is not owned; ", kDefaultCode, " is used");
    code = std::string(kDefaultCode);
}

}  // namespace

bool Holds(const StringList& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// With a catalogue of 001, 002 and 003, a saved 003;003;009 becomes 001;003. When the saved list
// already holds `always`, that code keeps its saved place.
StringList Clean(const StringList& saved, std::span<const std::string> catalogue, std::string_view always) {
    StringList clean;
    if (std::find(catalogue.begin(), catalogue.end(), always) != catalogue.end() && !Holds(saved, always))
        clean.emplace_back(always);
    for (const std::string& code : saved)
        if (std::find(catalogue.begin(), catalogue.end(), code) != catalogue.end() && !Holds(clean, code))
            clean.push_back(code);
    return clean;
}

// Lists go before selections: a selection whose code has just been dropped must be found missing
// and reset too.
void Settle(std::span<const std::string> characters, std::span<const std::string> boards) {
    SettleList(Modules::listHeroUnlock, characters, "characters");
    SettleList(Modules::listSkisUnlock, boards, "boards");
    SettleChoice(Modules::codeHeroUse, Modules::listHeroUnlock, "character");
    SettleChoice(Modules::codeSkisUse, Modules::listSkisUnlock, "board");
}

std::optional<int> CheckedPrice(float cost, std::string_view entry) {
    // INT_MAX becomes 2147483648 as a float, so the comparison must be strict to keep the cast in
    // range.
    const bool whole = std::isfinite(cost) && cost >= 0.0f && std::floor(cost) == cost &&
                       cost < static_cast<float>(std::numeric_limits<int>::max());
    if (whole) return static_cast<int>(cost);
    engine::Log::Write("Catalogue: ", entry, " has the price ", cost,
                       ", which is no whole number of coins from 0; it cannot be bought");
    return std::nullopt;
}

}  // namespace owned
