#pragma once
// What happened in the game, in order. Game code posts small typed events as things happen;
// readers (the run report, tests, the HUD) each keep their own place in the queue, so nobody
// has to compare state from frame to frame to find out.
#include "game/core/StatusGame.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

enum class StatusHero : std::int32_t;   // game/runner/HeroTypes.h
enum class TypeFalling : std::int32_t;  // game/track/BarrierInformation.h
enum class Stock : std::int32_t;        // game/core/StockLedger.h

namespace event {
struct SceneStarted { std::string scene; };
struct StatusChanged { StatusGame from; StatusGame to; };
// The main runner's lane or state changed.
struct RunnerChanged { int lane; StatusHero statusHero; };
struct RunnerCrashed { TypeFalling typeFalling; std::string contact; };  // what it last touched
struct Revived { int keysPaid; int revivesThisRun; };
struct RunEnded { int coins; float score; bool newBest; };
struct PageOpened { std::string page; };
struct Clicked { std::string object; bool received; };
// A runner command was given (by a finger, a key, a script or the bot): "left", "right", "up",
// "down" or "hoverboard".
struct RunnerCommanded { std::string command; };
// The runner took an item of the track (`kind` as the item kinds are named), in `lane`.
struct ItemCollected { std::string kind; int lane; };
// A power-up began or ended (a flight, a ride, a timer's kind).
struct PowerUpStarted { std::string kind; };
struct PowerUpEnded { std::string kind; };
struct ScreenshotTaken { std::string file; bool saved; };
// The track stream placed or retired a segment (`position` in its scene's sequence).
struct SegmentPlaced { std::string code; int scene; int position; float z; };
struct SegmentRetired { std::string code; int scene; };
// The stream switched to another scene of the catalogue.
struct TrackSceneChanged { int scene; std::string name; bool bonusRoad; };
struct HornSounded { float x; float z; };
// The pursuer took up Modules::distanceEnemy (0 caught, 1 near, 2 far): placed there at once,
// or starting its move there.
struct PursuerDistance { int from; int to; bool atOnce; };
// A request to the score server ended: the endpoint's path and what came of it ("accepted",
// "rejected", "data", "none" or "failed").
struct ServerAnswered { std::string endpoint; std::string outcome; };
// The day's mission or challenge ("missions", "challenge") was "offered", "accepted",
// "cancelled" or "completed", or a fetch found "none" to offer.
struct DailyGoal { std::string goal; std::string state; };
// A stock the player keeps changed by `delta` (only through the ledger); `source` says why
// ("track", "run", "goal", "revive", ...).
struct StockChanged { Stock kind; int delta; std::string source; };
// An ad ("interstitial", "rewarded") was "requested", "loaded", "failed", "shown", "closed",
// "watched" (closed after its end) or "ignored" (asked to show while not ready or not allowed).
struct AdHappened { std::string kind; std::string happened; };
}  // namespace event

using GameEventData = std::variant<event::SceneStarted, event::StatusChanged, event::RunnerChanged,
                                   event::RunnerCrashed, event::Revived, event::RunEnded, event::PageOpened,
                                   event::Clicked, event::ScreenshotTaken, event::SegmentPlaced,
                                   event::SegmentRetired, event::TrackSceneChanged, event::HornSounded,
                                   event::RunnerCommanded, event::ItemCollected, event::PowerUpStarted,
                                   event::PowerUpEnded, event::PursuerDistance, event::ServerAnswered,
                                   event::DailyGoal, event::StockChanged, event::AdHappened>;

struct GameEvent {
    std::uint64_t sequence = 0;  // 1 for the first event of the process, then one more per event
    std::int64_t frame = 0;      // the engine's frame count when it was posted
    double time = 0.0;           // game time when it was posted
    GameEventData data;
};

// The kept events, oldest first, in a ring that is allocated once: posting never touches the
// heap once it is full (a deque would allocate and free a block every few events).
class EventRing {
public:
    explicit EventRing(std::size_t capacity) : slots_(capacity) {}
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const GameEvent& operator[](std::size_t i) const { return slots_[(first_ + i) % slots_.size()]; }
    const GameEvent& front() const { return (*this)[0]; }
    // Adds at the end, over the oldest when full.
    void push_back(GameEvent&& event) {
        GameEvent& slot = slots_[(first_ + size_) % slots_.size()];
        slot = std::move(event);
        if (size_ < slots_.size())
            ++size_;
        else
            first_ = (first_ + 1) % slots_.size();
    }
    void clear() {
        first_ = 0;
        size_ = 0;
    }

private:
    std::vector<GameEvent> slots_;
    std::size_t first_ = 0;
    std::size_t size_ = 0;
};

// The queue keeps the latest kCapacity events; a reader that falls further behind misses the
// oldest and is told how many.
class GameEvents {
public:
    static constexpr std::size_t kCapacity = 4096;

    static void Post(GameEventData data);
    // Drops every kept event (test isolation); sequence numbers go on counting.
    static void Clear();
    static const EventRing& Kept();
    static std::uint64_t NextSequence();
};

// One reader's place in the queue. A new reader starts with the oldest kept event, or with
// the next one to be posted when made with `fromNow`.
class GameEventReader {
public:
    explicit GameEventReader(bool fromNow = false);

    // Calls `visit` for each event posted since the last read; returns how many were missed.
    template <class Visit>
    std::uint64_t Read(Visit&& visit) {
        const auto& kept = GameEvents::Kept();
        std::uint64_t missed = 0;
        if (!kept.empty() && next_ < kept.front().sequence) {
            missed = kept.front().sequence - next_;
            next_ = kept.front().sequence;
        }
        // Sequence numbers are contiguous in the queue: start at the first unread one instead
        // of walking past everything read before (the report reads every frame).
        const std::uint64_t first = kept.empty() ? next_ : kept.front().sequence;
        for (std::size_t i = next_ > first ? next_ - first : 0; i < kept.size(); ++i) {
            visit(kept[i]);
            next_ = kept[i].sequence + 1;
        }
        next_ = std::max(next_, GameEvents::NextSequence());
        return missed;
    }

    // The payloads of type T posted since the last read; the other events are passed over.
    template <class T>
    std::vector<T> Take() {
        std::vector<T> found;
        Read([&](const GameEvent& event) {
            if (const T* data = std::get_if<T>(&event.data)) found.push_back(*data);
        });
        return found;
    }

private:
    std::uint64_t next_;
};
