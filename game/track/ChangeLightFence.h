#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// A traffic light by the track: red, green, then yellow when it has one, each for a
// random few seconds.
class ChangeLightFence : public engine::Behaviour<ChangeLightFence> {
public:
    engine::MaterialPtr lightRed;
    engine::MaterialPtr lightGreen;
    engine::MaterialPtr lightYellow;  // optional: without it red and green alternate
    engine::Vector2 timeChange{5.0f, 10.0f};
    bool lightRedNow = true;
    bool lightYellowNow = false;
    engine::Ref<engine::MeshRenderer> myMesh;

    void Start() override;
    void UpdateNewLight();

    ZV_METHODS(ChangeLightFence, engine::Component, ZV_METHOD(UpdateNewLight))

private:
    void Show(const engine::MaterialPtr& light);
    void ScheduleNext();
};
