#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "game/content/GameLayers.h"
#include "game/core/Modules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A headless engine with the null sound device and the game state at its initial values.
class GameStateTest : public ::testing::Test {
protected:
    GameStateTest() {
        Modules::RestoreInitialValues();
        RegisterGameLayers();
    }
    ~GameStateTest() override { Modules::RestoreInitialValues(); }

    void Frame(float seconds = 1.0f / 60.0f) { engine.Tick(seconds); }
    void Advance(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.01f) Frame(0.01f);
    }
    engine::NullAudioDevice& sound() { return static_cast<engine::NullAudioDevice&>(audio->device()); }

    engine::Engine engine{engine::Engine::Options{7, true}};
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::Create(engine);
};

// Records which Modules writers ran, in order.
class RecordingWriter : public IProgressWriter {
public:
    void Save(std::string_view writer) override { saved.emplace_back(writer); }
    std::vector<std::string> saved;
};
