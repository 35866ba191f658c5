/*
 * Turns the runner's status, clip and item enums into text, using each value's number as an index
 * into a table of literals. Every ToString tests the index first, so a value outside its table
 * yields a fallback string instead of a read past the end. Names and enumerators are matched by
 * position alone.
 */
#include "game/runner/HeroTypes.h"

#include <array>

namespace {
constexpr std::array<const char*, 10> kStatusNames = {"idle", "run", "jump", "down", "left", "right", "fall", "fallA", "fallB", "fallC"};
// Keep the order of TypeAniRun: jumpNormal is entry 12 and dieCatch entry 60, the last. Raising
// the size without adding a name would leave a null pointer that still passes the bounds test.
constexpr std::array<const char*, 61> kClipKindNames = {
    "none", "idleMenu", "runNormal", "runMagnet", "runSkis", "runSkisMagnet",
    "runRocket", "runRocketMagnet", "runCable", "runCableMagnet", "runJumper", "runBonus",
    "jumpNormal", "jumpPower", "jumpMagnet", "jumpMagnetPower", "jumpSkis", "jumpSkisPower",
    "jumpSkisMagnet", "jumpSkisMagnetPower", "fallNormal", "fallMagnet", "fallSkis", "fallSkisMagnet",
    "fallRocket", "fallCable", "fallJumper", "moveNormalLeft", "moveMagnetLeft", "moveSkisLeft",
    "moveSkisMagnetLeft", "moveRocketLeft", "moveRocketMagnetLeft", "moveCableLeft", "moveCableMagnetLeft", "moveNormalRight",
    "moveMagnetRight", "moveSkisRight", "moveSkisMagnetRight", "moveRocketRight", "moveRocketMagnetRight", "moveCableRight",
    "moveCableMagnetRight", "downNormal", "downMagnet", "downSkis", "downSkisMagnet", "callSkis",
    "balloonUp", "balloonDown", "balloonDriver", "seeSideLeft", "seeSideRight", "wallLeftSkis",
    "wallRightSkis", "wallLeftSkisMagnet", "wallRightSkisMagnet", "dieFront", "dieBack", "dieBackScene",
    "dieCatch",};
}  // namespace

const char* ToString(StatusHero status) {
    auto i = static_cast<std::size_t>(status);
    // The unsigned cast makes one comparison cover both ends: -1 becomes a huge index and gives
    // "?", as does 10.
    return i < kStatusNames.size() ? kStatusNames[i] : "?";
}

const char* ToString(TypeAniRun kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < kClipKindNames.size() ? kClipKindNames[i] : "?";
}

const char* ToString(TypeItems kind) {
    // The size is deduced here, so the bound below follows when a name is appended.
    static constexpr const char* kNames[] = {"coin", "key", "sneaker", "magnet", "jetpack", "trampoline", "xpoint",
                                             "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",
                                             "balloon", "missions", "challenge", "nextGate", "roadBonus", "boxBonus",
                                             "startTunner", "endTunner"};
    const auto i = static_cast<std::size_t>(kind);
    return i < std::size(kNames) ? kNames[i] : "unknown";
}
