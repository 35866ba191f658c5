/*
 * Converts between stored text, run values and output: it parses mission and challenge entries
 * into fields, turns seconds into fixed steps, dumps the values to JSON and builds the share text.
 * Both resets read a delimited string that must be filled beforehand; if it is empty they change
 * nothing. Their numbers go from EntryAt to IntParseFast, which expects plain digits.
 */
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/Modules.h"
#include "game/core/TextEntries.h"
#include "game/localisation/AllLanguages.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace {

// These overloads win over the template for their own types; everything else must convert to JSON
// by itself. A braced list becomes an array, so a vector (1, 2) is stored as [1, 2].
nlohmann::json ToJson(const StatusGame& v) { return std::string(ToString(v)); }
nlohmann::json ToJson(const engine::Vector2& v) { return {v.x, v.y}; }
nlohmann::json ToJson(const IntRange& v) { return {v.x, v.y}; }
nlohmann::json ToJson(const engine::Color& v) { return {v.r, v.g, v.b, v.a}; }
template <class T>
nlohmann::json ToJson(const T& v) {
    return v;
}

}  // namespace

int Modules::IntParseFast(std::string_view value) {
    // Digits only, no sign and no checks, wrapping in 32 bits like the stored values expect.
    std::uint32_t result = 0;
    // "123" goes 1, 12, 123, and empty text gives 0. The sum is unsigned because signed overflow
    // would be undefined.
    for (char c : value) result = result * 10u + static_cast<std::uint32_t>(static_cast<int>(c) - '0');
    return static_cast<int>(result);
}

int Modules::SecondsToTimePerFrame(float seconds) {
    // In single precision, as the fixed step itself: 10 s / 0.02 s is exactly 500 steps.
    float steps = seconds / engine::Time::fixedDeltaTime();
    // A part step counts as a whole one: 0.05 s / 0.02 s is 2.5, giving 3.
    return engine::Mathf::CeilToInt(steps);
}

void Modules::ResetMissions() {
    if (dataMissionsUse.empty()) return;
    indexItemMissions = IntParseFast(EntryAt(dataMissionsUse, 2));
    totalItemMissions = IntParseFast(EntryAt(dataMissionsUse, 3));
    indexBonusMissions = IntParseFast(EntryAt(dataMissionsUse, 4));
    totalBonusMissions = IntParseFast(EntryAt(dataMissionsUse, 5));
    runItemMissions = 0;
}

void Modules::ResetChallenge() {
    if (dataChallengeUse.empty()) return;
    listTextRequire.clear();
    listTextColect.clear();
    // Each letter becomes its own string: "SKI" gives "S", "K", "I".
    for (char letter : EntryAt(dataChallengeUse, 2)) listTextRequire.emplace_back(1, letter);
    listTextColect.reserve(listTextRequire.size());  // a letter taken in a run allocates nothing
    indexBonusChallenge = IntParseFast(EntryAt(dataChallengeUse, 3));
    // This entry is itself a comma-separated pair, such as "100,300", and the total is drawn anew
    // at each reset.
    std::string_view amount = EntryAt(dataChallengeUse, 4);
    totalBonusChallenge = engine::Random::Range(IntParseFast(EntryAt(amount, 0, ',')), IntParseFast(EntryAt(amount, 1, ',')));
}

nlohmann::json Modules::ValuesToJson() {
    nlohmann::json values = nlohmann::json::object();
// The field's name becomes its JSON key, so an entry added to ZV_MODULES_VALUES is written without
// further changes here.
#define ZV_VALUE_TO_JSON(type, name, initial) values[#name] = ToJson(name);
    ZV_MODULES_VALUES(ZV_VALUE_TO_JSON)
#undef ZV_VALUE_TO_JSON
    return values;
}


std::string Modules::ClickShareFB() {
    AllLanguages::EnsureLoaded();
    const int lang = AllLanguages::CurrentIndex();
    // Fixed notation: a round score reads "2000000", never "2e+06".
    char score[64];
    // to_chars adds no terminating zero, so the string below is built from score up to end.
    auto [end, ec] = std::to_chars(score, score + sizeof score, totalScore, std::chars_format::fixed);
    return AllLanguages::menuInforDetail[lang] + ". " + AllLanguages::menuInforStart[lang] + " " +
           std::string(score, end) + " " + AllLanguages::menuInforEnd[lang];
}
