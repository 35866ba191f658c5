#pragma once
#include "game/track/ItemKinds.h"

#include <cstdint>

// What the runner is doing, as the pursuer samples it.
enum class StatusHero : std::int32_t { idle = 0, run, jump, down, left, right, fall, fallA, fallB, fallC };

// The kind of clip the runner's player runs. The numbering matters: 2-10 are the run modes,
// 12-19 the jumps, 12-26 jumps and falls.
enum class TypeAniRun : std::int32_t {
    none = 0, idleMenu, runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable,
    runCableMagnet, runJumper, runBonus, jumpNormal, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis,
    jumpSkisPower, jumpSkisMagnet, jumpSkisMagnetPower, fallNormal, fallMagnet, fallSkis, fallSkisMagnet,
    fallRocket, fallCable, fallJumper, moveNormalLeft, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft,
    moveRocketLeft, moveRocketMagnetLeft, moveCableLeft, moveCableMagnetLeft, moveNormalRight, moveMagnetRight,
    moveSkisRight, moveSkisMagnetRight, moveRocketRight, moveRocketMagnetRight, moveCableRight,
    moveCableMagnetRight, downNormal, downMagnet, downSkis, downSkisMagnet, callSkis, balloonUp, balloonDown,
    balloonDriver, seeSideLeft, seeSideRight, wallLeftSkis, wallRightSkis, wallLeftSkisMagnet,
    wallRightSkisMagnet, dieFront, dieBack, dieBackScene, dieCatch,
};

inline bool InRange(TypeAniRun kind, TypeAniRun first, TypeAniRun last) {
    return static_cast<int>(kind) >= static_cast<int>(first) && static_cast<int>(kind) <= static_cast<int>(last);
}

// Where a contact touched the runner.
enum class TypeCollider : std::int32_t { top = 0, bottom, right, left, front, slower };


const char* ToString(StatusHero status);
const char* ToString(TypeItems kind);
const char* ToString(TypeAniRun kind);
