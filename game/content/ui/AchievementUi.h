#pragma once
#include "engine/core/Engine.h"

class PageAchievement;

namespace ui {

// The results and leaderboards page over the main scene: a root "ContainAchievement" (built
// inactive) with its controller on the child "MainCamera", the stage the character stands on,
// and a canvas above the home screen's with the counters, the double-coins offer, the
// leaderboard card with its four tabs and row templates, and the home and play buttons.
struct AchievementPage {
    engine::GameObject* root;
    PageAchievement* controller;
};
AchievementPage BuildAchievementPage(engine::Engine& engine);

}  // namespace ui
