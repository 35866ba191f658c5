#pragma once
#include "engine/core/Engine.h"

#include <span>
#include <string_view>

// Every scene the executable can start, in one table. Only the scenes of the real game read and
// write the player's saved progress; test and tool scenes run on a store of their own.
struct GameScene {
    const char* name;
    void (*build)(engine::Engine&);
    bool playerProgress;  // a scene of the real game
};

std::span<const GameScene> GameScenes();
const GameScene* FindGameScene(std::string_view name);
// True for the empty name (the default start) and for an unknown one, which never starts.
bool KeepsPlayerProgress(std::string_view name);
void RegisterGameScenes(engine::Engine& engine);
