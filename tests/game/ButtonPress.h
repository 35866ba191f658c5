#pragma once
// Pressing an interface button the way a finger does, found by the method its click calls.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <functional>
#include <string_view>

inline void VisitTree(engine::GameObject& object, const std::function<void(engine::GameObject&)>& f) {
    f(object);
    for (engine::Transform* child : object.transform().children()) VisitTree(child->gameObject(), f);
}

// The first button under `root` bound to `method`; null when there is none.
inline engine::Button* BoundTo(engine::GameObject* root, std::string_view method) {
    engine::Button* found = nullptr;
    VisitTree(*root, [&](engine::GameObject& o) {
        if (auto* button = o.GetComponent<engine::Button>(); button && !found)
            for (const engine::UiCall& call : button->onClick)
                if (call.method == method) found = button;
    });
    return found;
}
