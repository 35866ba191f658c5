#pragma once
#include "engine/core/GameObject.h"

class PageOpenMysteryBox;

// The mystery-box page "openBox", built inactive under `layer`: the coins and keys owned at the
// top, the box with its glow and "n left" badge in the middle, the prize rising out of it with
// its title and description, and the prompt below.
namespace ui {

struct OpenBox {
    engine::GameObject* root = nullptr;
    PageOpenMysteryBox* page = nullptr;
};

OpenBox BuildOpenBox(engine::GameObject* layer);

}  // namespace ui
