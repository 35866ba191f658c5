#pragma once
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/GameLayers.h"
#include "game/core/Modules.h"
#include "game/core/GameSettings.h"
#include "game/persistence/SaveLoadData.h"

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
        engine::PreferenceStore::SetCurrent(store.get());
    }
    ~GameStateTest() override {
        Modules::RestoreInitialValues();
        engine::PreferenceStore::SetCurrent(nullptr);
    }

    // A protected value as the game reads it back ("" when missing).
    static std::string Saved(std::string_view key) { return SaveLoadData::LoadData(key, true); }

    void Frame(float seconds = 1.0f / 60.0f) { engine.Tick(seconds); }
    void Advance(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.01f) Frame(0.01f);
    }
    engine::NullAudioDevice& sound() { return static_cast<engine::NullAudioDevice&>(audio->device()); }

    std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory();
    engine::Engine engine{engine::Engine::Options{7, true}};
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::Create(engine);
};
