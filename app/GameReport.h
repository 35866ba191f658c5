#pragma once
#include "game/core/GameEvents.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class HeroController;
class EnemyController;
namespace engine {
class Engine;
}

// The JSON report of a run: its final state, every game-state value and the event log, read
// from the game's event queue as the run goes.
//
// Every event is counted by kind, and the score server's answers are tallied for the summary.
// The events themselves are kept only for a report that is written, and of a long run only the
// first and the latest ones: the log of a day-long run takes no more room than one of hours.
class GameReport {
public:
    static constexpr std::size_t kFirstEventsKept = 25000;
    static constexpr std::size_t kLatestEventsKept = 25000;

    explicit GameReport(bool keepEvents);

    // Reads the events posted since the last call.
    void CollectEvents();
    // Counts the objects made between two frames that were both in a run.
    void CountCreations(const engine::Engine& engine);
    // The kept events, oldest first, as the report writes them.
    nlohmann::json EventsToJson() const;
    std::uint64_t missedEvents() const { return missed_; }
    // Events counted but not kept: all of them without a report, those between the first and
    // the latest kept ones with one.
    std::uint64_t omittedEvents() const;

    // The whole report once the run is over.
    nlohmann::json Compose(engine::Engine& engine, long frames, std::uint64_t seed,
                           const std::string& presentation, const nlohmann::json& render) const;

    static nlohmann::json EventToJson(const GameEvent& event);
    static nlohmann::json RunnerToJson(const HeroController* hero);
    static nlohmann::json PursuerToJson(const EnemyController* pursuer);
    nlohmann::json TrackToJson() const;

private:
    struct ServerTally {
        int scorePosts = 0;
        int accepted = 0;  // score posts the server took
        int answersWithData = 0;
    };
    void Count(const GameEvent& event);

    GameEventReader reader_;
    bool keepEvents_;
    std::vector<GameEvent> firstEvents_;
    EventRing latestEvents_;
    std::uint64_t counted_ = 0;
    std::array<std::uint64_t, std::variant_size_v<GameEventData>> countsByKind_{};
    ServerTally server_;
    std::uint64_t missed_ = 0;
    std::uint64_t lastCreated_ = 0;
    bool lastInRun_ = false;
    std::uint64_t createdInRun_ = 0;
};
