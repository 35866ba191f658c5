/*
 * Plays a tile's three moves after a touch: down, back up, and a final drop after a random wait.
 * OnCollisionEnter starts the first, Update steps through them by flags, and the delayed StartTrap
 * begins the last. OnEnable clears timers and flags so that a reused tile can be triggered again.
 */
#include "game/track/BonusRoadDown.h"

#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"

#include <algorithm>

void BonusRoadDown::OnEnable() {
    statusRun = false;
    CancelInvoke("StartTrap");
    startRunStart = startRunEnd = startRunTrap = false;
    runStart = runEnd = runTrap = 0.0f;
}

void BonusRoadDown::OnCollisionEnter(const engine::Collision& collision) {
    if (statusRun || !collision.gameObject) return;
    // A lost roll leaves statusRun false, so a later contact rolls again.
    if (engine::Random::Range(0, 100) >= percentPlay) return;
    if (collision.gameObject->layer != engine::Layers::NameToLayer("KVL-Hero")) return;
    runStart = 0.0f;
    statusRun = true;
    startRunStart = true;
}

void BonusRoadDown::MoveParent(float dy) {
    engine::GameObject* target = parentTran ? parentTran.get() : &gameObject();
    engine::Vector3 p = target->transform().position();
    p.y += dy;
    target->transform().SetPosition(p);
}

// Runs one frame of a phase: at most its remaining time, so a phase moves its full distance at
// any frame rate (a last full frame would carry the tile past its place).
float BonusRoadDown::PhaseStep(float& elapsed, float duration, float dt) {
    const float before = elapsed;
    // With 0.19 of 0.2 s elapsed and dt 0.03, the step is cut to 0.01.
    elapsed = std::min(elapsed + dt, duration);
    return elapsed - before;
}

void BonusRoadDown::Update() {
    const float dt = engine::Time::deltaTime();
    if (startRunStart) {
        if (runStart < timeDownStart) {
            MoveParent(-speedDownStart * PhaseStep(runStart, timeDownStart, dt));
        } else {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0.0f;
        }
    }
    if (startRunEnd) {
        if (runEnd < timeDownEnd) {
            // With the default values the rise undoes the dip: 16 * 0.2 and 8 * 0.4 are both 3.2.
            MoveParent(speedDownEnd * PhaseStep(runEnd, timeDownEnd, dt));
        } else {
            startRunEnd = false;
            Invoke("StartTrap", engine::Random::Range(timeFall.x, timeFall.y));
        }
    }
    // startRunTrap stays set after the drop ends, so GetStatusTrap keeps reporting the collapse
    // until the next OnEnable.
    if (startRunTrap && runTrap < timeDownTrap) MoveParent(-speedDownTrap * PhaseStep(runTrap, timeDownTrap, dt));
}

void BonusRoadDown::StartTrap() {
    runTrap = 0.0f;
    startRunTrap = true;
}
