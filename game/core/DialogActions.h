#pragma once
// What every dialog does, whichever folder it sits in: the button sound and its animator's
// triggers.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"

namespace dialog {

// The click sound of every dialog button.
void ButtonSound();

inline void Trigger(engine::GameObject* object, const char* trigger) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

}  // namespace dialog
