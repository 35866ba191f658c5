#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/runner/RunnerInstaller.h"

#include <string>

class HeroController;

// The character of `code` on the runner, with its clip player, every clip and its blob shadow.
void DressRunner(HeroController& hero, const std::string& code);

// A runner made by the runner subsystem and, with `withModel`, dressed; without a model the
// rules still run (tests).
RunnerParts BuildRunner(engine::Engine& engine, const std::string& code, bool withModel);

// A blob shadow under `character`, laid on the terrain and obstacles below `probe` (the
// character's own origin when null). Shadows show while the main or high-score page is shown.
void AddBlobShadow(engine::GameObject& character, engine::GameObject* probe = nullptr);
