#include "game/runner/CheckUseSkis.h"

#include "engine/core/Transform.h"
#include "game/core/Modules.h"

void CheckUseSkis::FixedUpdate() {
    engine::GameObject* back = meshShowSkis.get();
    if (!back) return;
    bool riding = false;
    // The bone carries the character's own parts too: only a board attached as "Skis" counts,
    // on show or hidden for a flight while the ride lasts (once off, it waits hidden there too).
    if (engine::GameObject* bone = boneControllSkis.get())
        for (engine::Transform* child : bone->transform().children())
            riding = riding ||
                     (child->gameObject().name == "Skis" && (child->gameObject().activeSelf() || Modules::useSkis));
    const bool show = !riding && Modules::totalSkis > 0;
    if (back->activeSelf() != show) back->SetActive(show);
}
