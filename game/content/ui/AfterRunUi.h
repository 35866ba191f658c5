#pragma once
#include "engine/core/GameObject.h"

class PageMainGame;
class PageHighScore;

// What follows a crash, built inactive: under `dialogLayer` the offer to continue ("saveMe"),
// the not-enough-keys dialog and the new-best page; the page's 3-D stage in front of `camera`.
namespace ui {

struct AfterRun {
    engine::GameObject* saveMe = nullptr;
    engine::GameObject* notEnoughKeys = nullptr;
    engine::GameObject* highScore = nullptr;
    PageHighScore* highScorePage = nullptr;
};

AfterRun BuildAfterRun(engine::GameObject* dialogLayer, engine::GameObject& camera, PageMainGame& home);

}  // namespace ui
