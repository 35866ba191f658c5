/*
 * Cycles a lamp's material on a random timer, each change scheduling the next.
 */
#include "game/track/ChangeLightFence.h"

#include "engine/core/Random.h"

void ChangeLightFence::Start() {
    lightRedNow = true;
    Show(lightRed);
    ScheduleNext();
}

void ChangeLightFence::UpdateNewLight() {
    if (lightRedNow) {
        lightRedNow = false;
        Show(lightGreen);
    } else if (lightYellow && !lightYellowNow) {
        // lightRedNow is false for both green and yellow; this flag tells them apart and sends the
        // next change to red.
        lightYellowNow = true;
        Show(lightYellow);
    } else {
        lightRedNow = true;
        lightYellowNow = false;
        Show(lightRed);
    }
    ScheduleNext();
}

void ChangeLightFence::Show(const engine::MaterialPtr& light) {
    if (engine::MeshRenderer* mesh = myMesh.get()) mesh->material = light;
}

void ChangeLightFence::ScheduleNext() { Invoke("UpdateNewLight", engine::Random::Range(timeChange.x, timeChange.y)); }
