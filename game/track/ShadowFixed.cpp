/*
 * Keeps a blob on the ground below a character: each frame a ray goes straight down from the probe
 * point, and a hit places the copy while a miss hides it. The copy is made on the first hit and
 * reused from then on.
 */
#include "game/track/ShadowFixed.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Modules.h"

void ShadowFixed::Update() {
    // PlaceShadow dereferences the shown page, so this return must come before it.
    if (!Modules::pages.ShownPage()) return;

    if (Modules::statusGame == StatusGame::bonusEffect || !ProbeGround()) {
        SetActiveShadow(false);
        return;
    }
    PlaceShadow();
}

bool ShadowFixed::ProbeGround() {
    engine::PhysicsQueries* physics = engine::PhysicsQueries::Current();
    if (!physics) return false;
    const engine::GameObject& probe = pointRaycast ? *pointRaycast : gameObject();
    return physics->Raycast(probe.transform().position(), engine::Vector3(0.0f, -1.0f, 0.0f), kMaxDistance,
                            colliderAllow, hit);
}

void ShadowFixed::PlaceShadow() {
    if (!shadowShow) {
        if (!fakeShadow) return;
        engine::GameObject* page = Modules::pages.Root(*Modules::pages.ShownPage());  // the copy goes with its page
        shadowShow = engine::Instantiate(*fakeShadow, hit.point, fakeShadow->transform().rotation(), page);
    }
    if (!shadowShow->activeSelf()) shadowShow->SetActive(true);
    shadowShow->transform().SetPosition(hit.point + engine::Vector3(0.0f, kLift, 0.0f));
}

void ShadowFixed::RemoveShadow() {
    if (shadowShow) engine::Destroy(shadowShow.get());
    // With the reference cleared, the next hit builds a new copy.
    shadowShow = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (shadowShow) shadowShow->SetActive(value);
}
