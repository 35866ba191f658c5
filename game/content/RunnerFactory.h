#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <string>

class HeroController;

// The player's runner: a body with a child collider (scaled for rolling), the ground probe and
// the controller tuned for snappy lanes and jumps. With `withModel`, the character of `code`
// is attached with its clip player and every clip; without, the rules still run (tests).
struct RunnerParts {
    engine::GameObject* root = nullptr;
    HeroController* hero = nullptr;
};

RunnerParts BuildRunner(engine::Engine& engine, const std::string& code, bool withModel);

// A blob shadow under `character`, laid on the terrain and obstacles below `probe` (the
// character's own origin when null). Shadows show while the main or high-score page is shown.
void AddBlobShadow(engine::GameObject& character, engine::GameObject* probe = nullptr);
