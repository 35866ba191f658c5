#pragma once
// Finding the parts of the scene that the game flow talks to.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Modules.h"

// A part carried by the given object, or none when the object is gone.
template <class T>
T* OnObject(engine::GameObject* object) {
    return object ? object->GetComponent<T>() : nullptr;
}

// A part carried by the main camera's object (terrain stream, main page, fog).
template <class T>
T* OnMainCamera() {
    return OnObject<T>(engine::GameObject::FindWithTag("MainCamera"));
}

// A part of the runner the player steers. The home screen and the gallery show other heroes,
// so this is the one the flow names as the main character, not the first one found.
template <class T>
T* OnMainCharacter() {
    return OnObject<T>(Modules::mainCharacter.get());
}

// A part of the pool that holds the run's effects and coin trails.
template <class T>
T* OnPoolOthers() {
    return OnObject<T>(Modules::poolOthers.get());
}

// A part of the pool that holds the track's segments, built while the loading bar fills.
template <class T>
T* OnPoolTerrains() {
    return OnObject<T>(Modules::poolTerrains.get());
}

// The first active part of that kind anywhere in the scene.
template <class T>
T* FindPart() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<T>() : nullptr;
}
