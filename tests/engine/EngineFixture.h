#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zvtest {

// Keeps the engine's diagnostics while it lives instead of printing them.
class LogCapture {
public:
    LogCapture() {
        previous_ = engine::Log::SetSink([this](std::string_view line) { lines_.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const {
        for (const std::string& line : lines_) {
            if (line.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

private:
    std::vector<std::string> lines_;
    engine::Log::Sink previous_;
};

// What components saw, in order; Take() hands it over and starts afresh.
class Journal {
public:
    void Add(std::string entry) { entries_.push_back(std::move(entry)); }
    std::vector<std::string> Take() { return std::exchange(entries_, {}); }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string> entries_;
};

// A fresh headless engine per test, advanced with Tick as the game loop does. The journal
// is declared first so that it outlives the objects the engine tears down.
class EngineTest : public ::testing::Test {
protected:
    engine::GameObject* Make(std::string name, engine::GameObject* parent = nullptr) {
        return engine.CreateGameObject(std::move(name), parent);
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) engine.Tick(seconds);
    }

    Journal journal;
    engine::Engine engine;
};

}  // namespace zvtest
