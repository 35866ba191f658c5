#pragma once
#include "engine/core/Engine.h"

// Every model of the game in one picture for review: obstacles and track pieces, the seven
// runners with the inspector and his car, the ten boards, the pick-ups and worn power-ups,
// the mission items and the challenge letters.
constexpr const char* kGalleryScene = "gallery";
constexpr int kGalleryWidth = 1600;
constexpr int kGalleryHeight = 1000;

void BuildGalleryScene(engine::Engine& engine);
