#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <optional>

// The main camera: after the menu animation has brought it to the running view, it follows the
// runner with critically damped smoothing of position and angles.
class CameraController : public engine::Behaviour<CameraController> {
public:
    float timeFollow = 0.25f;
    float originTimeFollow = 0.25f;
    engine::Vector3 originPoint{0.0f, 7.5f, -13.0f};
    engine::Vector3 originAngle{16.0f, 0.0f, 0.0f};
    engine::Vector3 originDeltaPoint{0.0f};
    engine::Vector3 deltaPoint{0.0f};
    engine::Vector3 deltaAngle{0.0f};
    bool mesStartFollow = false;
    bool allowFollow = true;
    engine::Vector3 velocityPoint{0.0f};
    engine::Vector3 velocityRotate{0.0f};
    engine::Ref<engine::GameObject> objectFollow;
    float heightBasic = -1.0f;
    float heightUnder = -20.7f;
    float numConver = 2.5f;
    float heightMaxAllow = 15.0f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void CallStart();
    void ResetPointAngle();
    void ResetTimeFollow() { timeFollow = originTimeFollow; }
    void ResetDeltaPoint() { deltaPoint = originDeltaPoint; }
    void UpdateDeltaPoint(const engine::Vector3& addMore) { deltaPoint += addMore; }
    void SetObjectFollow(engine::GameObject* newObject) { objectFollow = newObject; }
    void SetPointAngle(const engine::Vector3& newPoint, const engine::Vector3& newAngle, float timeStay,
                       float newTimeFollow);
    void StartAllowFollow() { allowFollow = true; }
    void CheckDoneAnimation();
    // Flights tip the camera's pitch down towards level while they call this each frame.
    void LowerPitch(float degrees);
    float pitchDrop() const { return pitchDrop_; }

    // After a crash the runner may lie where the running view cannot see it: at the foot of a
    // train it ran off, the roof between. The camera then swings up about the runner, at the
    // same distance, over the top if need be (then it looks back), to the first place from which
    // nothing on `viewBlockers` hides the runner. Null when the running view sees the runner, or
    // no place on that arc does.
    struct CrashView {
        engine::Vector3 place;
        engine::Vector3 angles;  // Euler degrees
    };
    std::optional<CrashView> ViewOfCrashedRunner(const engine::Vector3& runner, const engine::Vector3& place,
                                                 const engine::Vector3& angles) const;
    unsigned viewBlockers = 0;  // layer mask of what can hide the runner; 0: the terrain and obstacles

    ZV_METHODS(CameraController, engine::Component, ZV_METHOD(CheckDoneAnimation), ZV_METHOD(StartAllowFollow))

private:
    // Euler angles as plain numbers, so smoothing never jumps at 360.
    engine::Vector3 angles_{0.0f};
    // How far a flight has lowered the pitch below deltaAngle; eases back once no flight lowers it.
    static constexpr float kPitchReturnPerSecond = 70.0f;
    float pitchDrop_ = 0.0f;
    bool pitchLowered_ = false;
};
