/*
 * Moves the camera from its menu animation into a smoothed follow of the runner.
 * CheckDoneAnimation polls until the animator reaches the running view, then switches it off and
 * lets LateUpdate take over. Each LateUpdate builds a target place and angles from the runner, the
 * offsets and the pitch drop, swaps in a crash view when the game is over, and eases towards the
 * result. SetPointAngle suspends this for a while through allowFollow, and CallStart resets it for
 * another run.
 */
#include "game/runner/CameraController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/PhysicsQueries.h"
#include "engine/core/Time.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

#include <algorithm>
#include <cmath>

namespace {

// Angles in (-180, 180], so a camera left slightly below level smooths the short way.
engine::Vector3 SignedAngles(const engine::Quaternion& rotation) {
    engine::Vector3 a = engine::EulerAngles(rotation);
    // A pitch read as 355 becomes -5, so easing to 5 turns 10 degrees instead of 350.
    for (int i = 0; i < 3; ++i)
        if (a[i] > 180.0f) a[i] -= 360.0f;
    return a;
}

constexpr float kRunnerChest = 1.0f;  // what the camera keeps in sight, above the runner's feet
constexpr int kCrashViewSteps = 12;   // places tried on the arc over the runner

}  // namespace

void CameraController::Start() {
    allowFollow = true;
    originTimeFollow = timeFollow;
    if (viewBlockers == 0) viewBlockers = engine::Layers::GetMask({"KVL-Terrain", "KVL-Barrier"});
}

void CameraController::OnEnable() {
    // Clears a poll still pending, so that enabling again does not leave two running.
    CancelInvoke();
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::OnDisable() { CancelInvoke(); }

void CameraController::CallStart() {
    // This also drops a StartAllowFollow still waiting from SetPointAngle, which is why
    // allowFollow is set directly below.
    CancelInvoke();
    deltaPoint = deltaAngle = engine::Vector3(0.0f);
    pitchDrop_ = 0.0f;
    allowFollow = true;
    ResetPointAngle();
    timeFollow = originTimeFollow;
    Invoke("CheckDoneAnimation", 0.1f);
}

void CameraController::ResetPointAngle() {
    transform().SetPosition(originPoint);
    // angles_ must be set along with the rotation: LateUpdate smooths from angles_ and would
    // overwrite a rotation changed alone.
    angles_ = originAngle;
    transform().SetRotation(engine::Euler(angles_));
}

void CameraController::SetPointAngle(const engine::Vector3& newPoint, const engine::Vector3& newAngle, float timeStay,
                                     float newTimeFollow) {
    // The new follow time outlasts the stay and sets how fast the camera eases back; it holds
    // until ResetTimeFollow or CallStart.
    timeFollow = newTimeFollow;
    allowFollow = false;
    transform().SetPosition(newPoint);
    angles_ = newAngle;
    transform().SetRotation(engine::Euler(angles_));
    Invoke("StartAllowFollow", timeStay);
}

void CameraController::CheckDoneAnimation() {
    auto* animator = GetComponent<engine::Animator>();
    if (animator && !animator->IsInState("CameraMenuRun")) {
        Invoke("CheckDoneAnimation", 0.1f);
        return;
    }
    objectFollow = Modules::mainCharacter;
    // An animator left running would compete with LateUpdate for the same transform.
    if (animator) animator->SetEnabled(false);
    // originPoint serves both as a world position and, from here on, as the offset from the
    // runner.
    deltaPoint = originDeltaPoint = originPoint;
    deltaAngle = originAngle;
    angles_ = SignedAngles(transform().rotation());
    mesStartFollow = true;
}

void CameraController::LowerPitch(float degrees) {
    // A drop on top of the offset, never the offset itself: once the flight stops lowering it,
    // the camera tips back to the running view.
    pitchDrop_ += degrees;
    pitchLowered_ = true;
}

void CameraController::LateUpdate() {
    if (!mesStartFollow || !objectFollow || !allowFollow) return;
    engine::Vector3 p = deltaPoint;
    engine::Vector3 a = deltaAngle;
    const float dt = engine::Time::deltaTime();
    if (!pitchLowered_) pitchDrop_ = std::max(pitchDrop_ - kPitchReturnPerSecond * dt, 0.0f);
    pitchLowered_ = false;
    // The capped value is stored, not just used: at a pitch of 16 a drop of 20 becomes 16, so the
    // return starts at once instead of first working off the excess 4.
    pitchDrop_ = std::min(pitchDrop_, std::max(a.x, 0.0f));  // down to level, never below
    a.x -= pitchDrop_;
    const engine::Transform& followed = objectFollow->transform();
    const HeroController* hero = objectFollow->GetComponent<HeroController>();
    const bool flying = Modules::useJumper || Modules::useRocket || Modules::useCable;
    if (!flying && Modules::statusGame != StatusGame::flyScene && !(hero && hero->hideMeshBonus) &&
        !Modules::allowUseHoverbike) {
        // The camera takes up only part of a jump. At y = 4 over ground -1 the rise of 5 lowers
        // the offset by 5 / 2.5 = 2, so the camera climbs 3. From heightMaxAllow above the ground
        // the full offset applies.
        const float y = followed.position().y;
        const float ground = y < heightBasic ? heightUnder : heightBasic;
        if (y < ground + heightMaxAllow) p.y = deltaPoint.y - (y - ground) / numConver;
    }
    engine::Vector3 place = followed.position() + p;
    engine::Vector3 targetAngles = SignedAngles(followed.rotation()) + a;
    if (Modules::statusGame == StatusGame::over)
        if (const auto view = ViewOfCrashedRunner(followed.position(), place, targetAngles)) {
            place = view->place;
            targetAngles = view->angles;
        }
    const engine::Vector3 position =
        engine::Vec3::SmoothDamp(transform().position(), place, velocityPoint, timeFollow, engine::Mathf::Infinity, dt);
    transform().SetPosition(position);
    for (int axis = 0; axis < 3; ++axis)
        angles_[axis] = engine::Mathf::SmoothDamp(angles_[axis], targetAngles[axis], velocityRotate[axis], timeFollow,
                                                  engine::Mathf::Infinity, dt);
    transform().SetRotation(engine::Euler(angles_));
}

std::optional<CameraController::CrashView> CameraController::ViewOfCrashedRunner(const engine::Vector3& runner,
                                                                                 const engine::Vector3& place,
                                                                                 const engine::Vector3& angles) const {
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    if (!physics || viewBlockers == 0) return std::nullopt;
    const engine::Vector3 target = runner + engine::Vector3(0.0f, kRunnerChest, 0.0f);
    const engine::Vector3 offset = place - target;
    const float distance = glm::length(offset);
    const float across = glm::length(engine::Vector2(offset.x, offset.z));
    // Both lengths are divided by below, so a camera on the runner or straight above it keeps the
    // running view.
    if (distance < 1e-3f || across < 1e-3f) return std::nullopt;
    // The ray starts at the runner and ends at the camera's distance, so nothing beyond the camera
    // counts. The direction passed in must have unit length.
    auto hidden = [&](const engine::Vector3& towards) {
        engine::RaycastHit hit;
        return physics->Raycast(target, towards, distance, viewBlockers, hit);
    };
    if (!hidden(offset / distance)) return std::nullopt;
    // Up the vertical plane through the camera and the runner, from the running view's angle to
    // the same angle on the far side.
    const engine::Vector3 back = engine::Vector3(offset.x, 0.0f, offset.z) / across;
    // With the default offset and the runner on the ground, the offset from the chest is 6.5 up
    // and 13 back, so the arc goes from about 26.6 to 153.4 degrees in steps of about 10.6. Step 6
    // is straight above the runner.
    const float from = std::atan2(offset.y, across);
    const float to = glm::pi<float>() - from;
    for (int step = 1; step <= kCrashViewSteps; ++step) {
        const float elevation = from + (to - from) * static_cast<float>(step) / kCrashViewSteps;
        const engine::Vector3 towards = back * std::cos(elevation) + engine::Vector3(0.0f, std::sin(elevation), 0.0f);
        if (hidden(towards)) continue;
        const bool overTheTop = elevation > glm::half_pi<float>();
        CrashView view{target + towards * distance, angles};
        // Looking down at the runner takes a pitch equal to the elevation. Past the vertical, 100
        // degrees becomes a pitch of 80 with the yaw turned by 180.
        view.angles.x = glm::degrees(overTheTop ? glm::pi<float>() - elevation : elevation);
        if (overTheTop) view.angles.y += 180.0f;
        return view;
    }
    return std::nullopt;
}
