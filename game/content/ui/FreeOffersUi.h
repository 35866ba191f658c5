#pragma once
#include "engine/core/GameObject.h"

class PageMainGame;

// The free offers' dialogs (keys, boards), built inactive under `dialogLayer`: the offer's
// picture, its note, the bar of the wait since the last claim, the status and the view button.
// Their counts on the home screen are `home`'s labels.
namespace ui {

struct FreeOffers {
    engine::GameObject* getKeysBox = nullptr;
    engine::GameObject* getSkisBox = nullptr;
};

FreeOffers BuildFreeOffers(engine::GameObject* dialogLayer, PageMainGame& home);

}  // namespace ui
