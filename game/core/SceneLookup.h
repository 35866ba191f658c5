#pragma once
// Finding the parts of the scene that the game flow talks to.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// A part carried by the main camera's object (terrain stream, main page, fog).
template <class T>
T* OnMainCamera() {
    engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
    return camera ? camera->GetComponent<T>() : nullptr;
}

// The first active part of that kind anywhere in the scene.
template <class T>
T* FindPart() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<T>() : nullptr;
}
