#pragma once
#include "engine/core/Engine.h"

class PageMainGame;

// The home screen and the run's overlay over the main scene: a canvas with the touch surface,
// the home screen's counters, title, call to play, banners and buttons, and the run's pause
// button, score, coins, score to beat, booster slots and first-run guide. Wires every part
// into `page` (on the main camera). Returns the layer dialogs go on (above everything).
engine::GameObject* BuildMainPageUi(engine::Engine& engine, PageMainGame& page);
