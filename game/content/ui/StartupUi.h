#pragma once
#include "engine/core/Engine.h"

// The splash: the game's title over a bright sky.
void BuildSplashUi(engine::Engine& engine);
// The loading screen: the title, "Loading..." and the bar the track pools fill (the scene's
// "ProgressBar" picture is placed into it).
void BuildLoadingUi(engine::Engine& engine);
