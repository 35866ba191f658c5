#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <functional>

class PageConstructHero;

namespace ui {

struct ConstructHeroPage {
    engine::GameObject* root = nullptr;
    PageConstructHero* page = nullptr;
};

// The character page "constructHero", built inactive: the coins and keys at the top, the two
// tabs, the model on display with its description and buy button, the list of each catalogue
// (the content's characters and boards, their prices checked), and the home and play buttons.
// `dressRunner` puts the selected character and board on the runner; `showHomeFigures` shows or
// hides the home screen's runner and pursuer, who stand where the page shows its models.
ConstructHeroPage BuildConstructHeroPage(engine::Engine& engine, std::function<void()> dressRunner,
                                         std::function<void(bool)> showHomeFigures);

}  // namespace ui
