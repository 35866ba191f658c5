#pragma once
#include "game/core/GameEvents.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

class HeroController;
class EnemyController;
namespace engine {
class Engine;
}

// The JSON report of a run: its final state, every game-state value and the event log, read
// from the game's event queue as the run goes.
class GameReport {
public:
    GameReport() : reader_(true) {}

    // Moves the events posted since the last call into the log.
    void CollectEvents();
    // Counts the objects made between two frames that were both in a run.
    void CountCreations(const engine::Engine& engine);
    const nlohmann::json& events() const { return events_; }
    std::uint64_t missedEvents() const { return missed_; }

    // The whole report once the run is over.
    nlohmann::json Compose(engine::Engine& engine, long frames, std::uint64_t seed,
                           const std::string& presentation, const nlohmann::json& render) const;

    static nlohmann::json EventToJson(const GameEvent& event);
    static nlohmann::json RunnerToJson(const HeroController* hero);
    static nlohmann::json PursuerToJson(const EnemyController* pursuer);
    nlohmann::json TrackToJson() const;

private:
    GameEventReader reader_;
    nlohmann::json events_ = nlohmann::json::array();
    std::uint64_t missed_ = 0;
    std::uint64_t lastCreated_ = 0;
    bool lastInRun_ = false;
    std::uint64_t createdInRun_ = 0;
};
