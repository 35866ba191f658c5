/*
 * Builds the clips and states that carry the main camera from the home screen to the run. The menu
 * state loops until the "TriPlay" trigger, the swing plays once, and the run state then holds the
 * view it ended on.
 */
#include "game/content/CameraViews.h"

#include "engine/animation/AnimationClip.h"

namespace {

engine::AnimationClipPtr Hold(const char* name, const CameraView& view, float sway) {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = name;
    clip->length = 6.0f;
    clip->wrapMode = engine::WrapMode::Loop;
    // A slow breathing drift, so the home screen never looks frozen.
    for (float t : {0.0f, 3.0f, 6.0f}) {
        // Only the middle key is moved: a sway of 0.35 gives x +0.35, y +0.105 and a yaw of +0.7
        // degrees at 3 seconds. The keys at 0 and 6 are equal, so the loop closes without a jump.
        const float s = t == 3.0f ? sway : 0.0f;
        clip->Key("", engine::CurveProperty::LocalPosition, t, view.position + engine::Vector3(s, s * 0.3f, 0.0f));
        clip->Key("", engine::CurveProperty::LocalEuler, t, view.euler + engine::Vector3(0.0f, s * 2.0f, 0.0f));
    }
    return clip;
}

engine::AnimationClipPtr Swing() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "CameraMenuToRun";
    // The last keys and the "StartMainGame" event also stand at 1.1, so a new length has to be
    // changed in all of them.
    clip->length = 1.1f;
    clip->wrapMode = engine::WrapMode::Once;
    // Round the runner's right side at a safe height, then down into the run view.
    const engine::Vector3 side{7.0f, 6.5f, -2.0f};
    clip->Key("", engine::CurveProperty::LocalPosition, 0.0f, kMenuView.position);
    clip->Key("", engine::CurveProperty::LocalPosition, 0.55f, side);
    clip->Key("", engine::CurveProperty::LocalPosition, 1.1f, kRunView.position);
    clip->Key("", engine::CurveProperty::LocalEuler, 0.0f, kMenuView.euler);
    clip->Key("", engine::CurveProperty::LocalEuler, 0.55f, {18.0f, -80.0f, 0.0f});
    clip->Key("", engine::CurveProperty::LocalEuler, 1.1f, kRunView.euler);
    return clip;
}

}  // namespace

engine::AnimatorControllerPtr CameraMenuController() {
    // Built on the first call and shared by later ones, so a change made through the returned
    // pointer reaches every user.
    static const engine::AnimatorControllerPtr controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "MainCamera";
        c->AddState("CameraMenu", Hold("CameraMenu", kMenuView, 0.35f), 1.0f, true);
        // The main page on the camera starts the run when the swing ends.
        c->AddState("CameraMenuToRun", Swing(), 1.0f, false).AddEvent(1.1f, "StartMainGame");
        // Its single pose equals the last keys of the swing, so the change at exit time 1, the
        // swing's end, does not show.
        auto runPose = std::make_shared<engine::AnimationClip>();
        runPose->name = "CameraMenuRunPose";
        runPose->length = 0.1f;
        runPose->Key("", engine::CurveProperty::LocalPosition, 0.0f, kRunView.position);
        runPose->Key("", engine::CurveProperty::LocalEuler, 0.0f, kRunView.euler);
        c->AddState("CameraMenuRun", runPose, 1.0f, true);
        c->AddTransition("CameraMenu", "CameraMenuToRun").OnTrigger("TriPlay");
        c->AddTransition("CameraMenuToRun", "CameraMenuRun").AtExitTime(1.0f);
        c->SetEntryState("CameraMenu");
        return engine::AnimatorControllerPtr(c);
    }();
    return controller;
}
