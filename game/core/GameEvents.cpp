/*
 * Keeps one process-wide queue, built on first use; Post stamps each event with its number, frame
 * and time before storing it.
 */
#include "game/core/GameEvents.h"

#include "engine/core/Time.h"

namespace {

struct Queue {
    EventRing kept{GameEvents::kCapacity};
    std::uint64_t next = 1;
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void GameEvents::Post(GameEventData data) {
    Queue& queue = TheQueue();
    queue.kept.push_back({queue.next++, engine::Time::frameCount(), engine::Time::timeAsDouble(), std::move(data)});
}

void GameEvents::Clear() { TheQueue().kept.clear(); }
const EventRing& GameEvents::Kept() { return TheQueue().kept; }
std::uint64_t GameEvents::NextSequence() { return TheQueue().next; }

// With fromNow, or when nothing is kept, reading begins at the next event posted.
GameEventReader::GameEventReader(bool fromNow)
    : next_(fromNow || GameEvents::Kept().empty() ? GameEvents::NextSequence() : GameEvents::Kept().front().sequence) {}
