/*
 * Decides per placement whether an obstacle appears, then moves, hides and sounds it in fixed
 * steps. CallStart filters by game state, flight and chance, and only an obstacle that passes sets
 * startNow, which FixedUpdate needs before doing anything. The segment carries the obstacle along,
 * so distances use world z while its own driving changes the local z.
 */
#include "game/track/BarrierController.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/GameEvents.h"
#include "game/track/ItemInformation.h"

namespace {

// Whether an obstacle may stay in the current state at this z; the near check keeps a runner
// who is about to start from facing one right ahead.
bool MayStay(float nearEnd) {
    switch (Modules::statusGame) {
        case StatusGame::play: return true;
        case StatusGame::bonusEffect:
            if (Modules::useBonus) return true;
            return nearEnd > Modules::rangeTakeOff;
        case StatusGame::menu:
        case StatusGame::start:
        case StatusGame::flyScene: return nearEnd > Modules::rangeTakeOff;
        default: return false;
    }
}

}  // namespace

void BarrierController::CallStart() {
    if (Modules::gameGuide == "YES") {
        gameObject().SetActive(false);
        return;
    }
    const float z = transform().position().z;
    // An obstacle 10 long centred at z = 40 has its near end at 35; in the menu that must lie
    // beyond rangeTakeOff.
    if (!MayStay(z - 0.5f * lengthBarrier)) {
        gameObject().SetActive(false);
        return;
    }
    // Short obstacles would only be in the way of a flight's landing.
    if ((Modules::useRocket || Modules::useCable) && lengthBarrier <= 3.0f) {
        gameObject().SetActive(false);
        return;
    }
    if (engine::Random::Range(0, 100) < percentShow) {
        SetLights(false);
        statusPlay = false;
        startNow = true;
        return;
    }
    // Only a lost roll hands over to the alternative; the exits above leave it alone.
    if (objectOther) ItemInformation::StartAlternative(*objectOther);
    gameObject().SetActive(false);
}

void BarrierController::FixedUpdate() {
    if (!startNow || Modules::statusGame != StatusGame::play) return;
    engine::Vector3 p = transform().localPosition;
    const float parentZ = transform().position().z - p.z;  // where the segment carries it
    const float nearEnd = p.z + parentZ - 0.5f * lengthBarrier;
    if (nearEnd <= Modules::rangeRunObj && speedMove != 0.0f) {
        p.z += speedMove * Modules::speedGame;
        transform().localPosition = p;
    }
    // The far end is nearEnd + lengthBarrier, so this waits until the whole obstacle is
    // rangeHireBack + farMoreHide behind z = 0.
    if (nearEnd <= -lengthBarrier - Modules::rangeHireBack - farMoreHide) {
        gameObject().SetActive(false);
        return;
    }
    if (!statusPlay) TryHorn(p.z + parentZ);
}

void BarrierController::TryHorn(float z) {
    if (z > distancePlay) return;
    // Set before the checks, so a runner out of reach or a lost roll uses up the pass's single
    // try.
    statusPlay = true;
    engine::GameObject* runner = Modules::mainCharacter.get();
    if (!runner) return;
    const engine::Vector3 at = transform().position();
    const engine::Vector3 hero = runner->transform().position();
    if (std::abs(hero.y - at.y) > kHornHeight || std::abs(hero.x - at.x) > kHornSideways) return;
    if (engine::Random::Range(0, 100) >= percentPlay) return;
    SetLights(true);
    if (!audioHorn) return;
    Modules::PlayAudioClipFree(audioHorn, false);
    GameEvents::Post(event::HornSounded{at.x, at.z});
}

void BarrierController::SetLights(bool on) {
    if (listLights) listLights->SetActive(on);
}
