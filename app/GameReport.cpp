/*
 * Follows a run's events and object counts while it goes and builds the JSON report from them at
 * the end. CollectEvents drains the event reader, counts what it gets and, if events are kept,
 * stores the first ones in a vector and later ones in a ring; CountCreations samples the engine
 * separately. Compose adds the final state, read from the live engine, the scene's objects and
 * Modules, so it has to run while these still stand. The names in the event counts come from the
 * same visitor that writes the log, so both use the same words.
 */
#include "app/GameReport.h"

#include "engine/core/Engine.h"
#include "game/chase/EnemyController.h"
#include "game/core/Modules.h"
#include "game/core/SceneLookup.h"
#include "game/core/StockLedger.h"
#include "game/runner/HeroController.h"
#include "game/track/BarrierInformation.h"
#include "game/track/CreatePoolTerrains.h"
#include "game/track/TerrainController.h"
#include "game/track/TerrainInformation.h"

#include <string_view>
#include <utility>

namespace {

// There is no default case, so a compiler can warn about a new kind that is not listed. A value
// outside the enum ends as "unknown".
const char* ToString(TypeFalling kind) {
    switch (kind) {
        case TypeFalling::front: return "front";
        case TypeFalling::back: return "back";
        case TypeFalling::backScene: return "backScene";
        case TypeFalling::policeCatch: return "policeCatch";
    }
    return "unknown";
}

// Each event kind as its name in the log and its own fields.
struct EventFields {
    // The object that EventToJson has begun with frame and time; each overload adds its fields
    // through Set. std::visit needs an overload for every kind in GameEventData, so a new kind has
    // to be given its name here before this compiles.
    nlohmann::json& out;
    void operator()(const event::SceneStarted& e) const { Set("scene", {{"scene", e.scene}}); }
    void operator()(const event::StatusChanged& e) const {
        Set("status", {{"from", std::string(ToString(e.from))}, {"to", std::string(ToString(e.to))}});
    }
    void operator()(const event::RunnerChanged& e) const {
        Set("runner", {{"lane", e.lane}, {"statusHero", ToString(e.statusHero)}});
    }
    void operator()(const event::RunnerCrashed& e) const { Set("crash", {{"typeFalling", ToString(e.typeFalling)}, {"contact", e.contact}}); }
    void operator()(const event::Revived& e) const {
        Set("revive", {{"keysPaid", e.keysPaid}, {"revivesThisRun", e.revivesThisRun}});
    }
    void operator()(const event::RunEnded& e) const {
        Set("runEnded", {{"coins", e.coins}, {"score", e.score}, {"newBest", e.newBest}});
    }
    void operator()(const event::PageOpened& e) const { Set("page", {{"page", e.page}}); }
    void operator()(const event::Clicked& e) const { Set("click", {{"object", e.object}, {"received", e.received}}); }
    void operator()(const event::ScreenshotTaken& e) const { Set("screenshot", {{"file", e.file}, {"saved", e.saved}}); }
    void operator()(const event::SegmentPlaced& e) const {
        Set("segmentPlaced", {{"code", e.code}, {"trackScene", e.scene}, {"position", e.position}, {"z", e.z}});
    }
    void operator()(const event::SegmentRetired& e) const {
        Set("segmentRetired", {{"code", e.code}, {"trackScene", e.scene}});
    }
    void operator()(const event::TrackSceneChanged& e) const {
        Set("trackScene", {{"trackScene", e.scene}, {"name", e.name}, {"bonusRoad", e.bonusRoad}});
    }
    void operator()(const event::HornSounded& e) const { Set("horn", {{"x", e.x}, {"z", e.z}}); }
    void operator()(const event::RunnerCommanded& e) const { Set("move", {{"command", e.command}}); }
    void operator()(const event::ItemCollected& e) const { Set("pickUp", {{"kind", e.kind}, {"lane", e.lane}}); }
    void operator()(const event::PowerUpStarted& e) const { Set("powerUpStart", {{"kind", e.kind}}); }
    void operator()(const event::PowerUpEnded& e) const { Set("powerUpEnd", {{"kind", e.kind}}); }
    void operator()(const event::ServerAnswered& e) const {
        Set("server", {{"endpoint", e.endpoint}, {"outcome", e.outcome}});
    }
    void operator()(const event::PursuerDistance& e) const {
        Set("pursuer", {{"from", e.from}, {"to", e.to}, {"atOnce", e.atOnce}});
    }
    void operator()(const event::DailyGoal& e) const { Set("goal", {{"goal", e.goal}, {"state", e.state}}); }
    void operator()(const event::StockChanged& e) const {
        Set("stock", {{"kind", std::string(ToString(e.kind))}, {"delta", e.delta}, {"source", e.source}});
    }

    // The field is called adEvent because Set writes the kind's name under "event" and would
    // replace it.
    void operator()(const event::AdHappened& e) const { Set("ad", {{"kind", e.kind}, {"adEvent", e.happened}}); }

    // update overwrites equal keys, so a field called "frame" or "time" would replace the event's
    // own, and one called "event" is lost to the kind.
    void Set(const char* kind, nlohmann::json fields) const {
        fields["event"] = kind;
        out.update(fields);
    }
};

// Each kind's name in the log, by its place in GameEventData.
template <std::size_t... Kind>
std::array<std::string, sizeof...(Kind)> NamesOfKinds(std::index_sequence<Kind...>) {
    // Makes a default event of each kind, writes it as JSON and reads the name back. Each kind
    // therefore has to be default-constructible, and the pack's order puts every name at its
    // variant index.
    return {GameReport::EventToJson(GameEvent{0, 0, 0.0, GameEventData(std::in_place_index<Kind>)})["event"]
                .get<std::string>()...};
}

// Built at the first call and shared from then on.
const std::array<std::string, std::variant_size_v<GameEventData>>& KindNames() {
    static const auto names = NamesOfKinds(std::make_index_sequence<std::variant_size_v<GameEventData>>());
    return names;
}

constexpr std::string_view kScorePost = "PostScoreZorbavel.php";

}  // namespace

GameReport::GameReport(bool keepEvents)
    : reader_(true), keepEvents_(keepEvents), latestEvents_(keepEvents ? kLatestEventsKept : 0) {}

nlohmann::json GameReport::EventToJson(const GameEvent& event) {
    nlohmann::json out = {{"frame", event.frame}, {"time", event.time}};
    std::visit(EventFields{out}, event.data);
    return out;
}

// An event is counted whether or not it is kept. What Read returns goes into missed_ and stays out
// of counted_, so missed events are not among the omitted ones.
void GameReport::CollectEvents() {
    missed_ += reader_.Read([this](const GameEvent& event) {
        Count(event);
        if (!keepEvents_) return;
        // The vector fills once and is then left alone; everything after it goes to the ring.
        if (firstEvents_.size() < kFirstEventsKept)
            firstEvents_.push_back(event);
        else
            latestEvents_.push_back(GameEvent(event));
    });
}

void GameReport::Count(const GameEvent& event) {
    ++counted_;
    // The variant index picks the slot, and Compose uses the same index to find the name.
    ++countsByKind_[event.data.index()];
    if (const auto* answer = std::get_if<event::ServerAnswered>(&event.data)) {
        // The booleans add 1 or 0. A score post always raises scorePosts, and accepted as well if
        // its outcome is "accepted"; another endpoint counts only when its outcome is "data".
        const bool post = answer->endpoint == kScorePost;
        server_.scorePosts += post;
        server_.accepted += post && answer->outcome == "accepted";
        server_.answersWithData += !post && answer->outcome == "data";
    }
}

// Cannot go below zero, as Count runs before an event is stored. Of 60000 events, the vector keeps
// 25000 and the ring the latest 25000 of the other 35000, which leaves 10000 omitted.
std::uint64_t GameReport::omittedEvents() const { return counted_ - firstEvents_.size() - latestEvents_.size(); }

nlohmann::json GameReport::EventsToJson() const {
    nlohmann::json events = nlohmann::json::array();
    // Everything in the vector is older than anything in the ring, so one after the other gives
    // the order of time. Omitted events leave a gap between the two, which the list itself does
    // not mark.
    for (const GameEvent& event : firstEvents_) events.push_back(EventToJson(event));
    for (std::size_t i = 0; i < latestEvents_.size(); ++i) events.push_back(EventToJson(latestEvents_[i]));
    return events;
}

void GameReport::CountCreations(const engine::Engine& engine) {
    const std::uint64_t created = engine.objectsCreated();
    const bool inRun = Modules::statusGame == StatusGame::play;
    // Adds only if this call and the one before were both in play. With totals of 100, 104 and 110
    // and the run over by the third call, the first sets the base, the second adds 4 and the last
    // 6 are left out. The base below moves on at every call, so objects made outside a run are not
    // charged to the next one.
    if (inRun && lastInRun_) createdInRun_ += created - lastCreated_;
    lastInRun_ = inRun;
    lastCreated_ = created;
}

// Gives JSON null when the main camera carries no TerrainController.
nlohmann::json GameReport::TrackToJson() const {
    TerrainController* terrain = OnMainCamera<TerrainController>();
    if (!terrain) return nullptr;
    const CreatePoolTerrains* pool = terrain->poolTerrains;
    std::string scene;
    // Without a pool, or with an index outside its names, the scene stays empty, while sceneIndex
    // still reports the raw number.
    if (pool && terrain->indexScenesNow >= 0 && terrain->indexScenesNow < static_cast<int>(pool->sceneNames.size()))
        scene = pool->sceneNames[terrain->indexScenesNow];
    nlohmann::json shown = nlohmann::json::array();
    for (const TerrainInformation* segment : terrain->listShowTerrain)
        shown.push_back({{"code", segment->codeTerrain}, {"z", segment->transform().localPosition.z}});
    return {{"scene", scene},
            {"sceneIndex", terrain->indexScenesNow},
            {"segmentsPlaced", terrain->segmentsPlaced},
            {"segmentsRetired", terrain->segmentsRetired},
            {"poolInstances", pool ? pool->runTime : 0},
            {"instancesCreatedDuringRun", pool ? pool->builtDuringRun : 0},
            {"objectsCreatedDuringRun", createdInRun_},
            {"speedGame", Modules::speedGame},
            {"distance", terrain->distanceRun},
            {"shown", shown}};
}

nlohmann::json GameReport::RunnerToJson(const HeroController* hero) {
    if (!hero) return nullptr;
    const engine::Vector3 p = hero->transform().position();
    std::string model;  // the character it wears ("Hero002")
    // The loop does not stop at a match, so the last child whose name starts with "Hero" counts;
    // without one the model is empty.
    for (const engine::Transform* child : hero->transform().children())
        if (child->gameObject().name.starts_with("Hero")) model = child->gameObject().name;
    return {{"idHero", hero->idHero},
            {"model", model},
            {"numberLaneOld", hero->numberLaneOld},
            {"statusHero", ToString(hero->statusHero)},
            {"mesAniRunNow", ToString(hero->mesAniRunNow)},
            {"typeAniRun", ToString(hero->typeAniRun)},
            {"position", {p.x, p.y, p.z}}};
}

// As with the runner, a missing object becomes JSON null, so the key stays in the report.
nlohmann::json GameReport::PursuerToJson(const EnemyController* pursuer) {
    if (!pursuer) return nullptr;
    const engine::Vector3 p = pursuer->transform().position();
    return {{"shown", pursuer->meshShown()},
            {"distance", pursuer->oldDistanceEnemy},
            {"moving", pursuer->mesMoveNearFar},
            {"statusShown", ToString(pursuer->mesRunAniNow)},
            {"position", {p.x, p.y, p.z}}};
}

// Does not read the event queue itself: CollectEvents has to be called after the last frame, or
// the events still waiting appear neither in the log nor in the counts.
nlohmann::json GameReport::Compose(engine::Engine& engine, long frames, std::uint64_t seed,
                                   const std::string& presentation, const nlohmann::json& render) const {
    // Starts as an object so that a run without events gives {} and not null. Kinds that did not
    // occur are left out.
    nlohmann::json counts = nlohmann::json::object();
    for (std::size_t kind = 0; kind < countsByKind_.size(); ++kind)
        if (countsByKind_[kind] > 0) counts[KindNames()[kind]] = countsByKind_[kind];
    return {
        {"gameStatus", std::string(ToString(Modules::statusGame))},
        {"gameStatusCode", static_cast<int>(Modules::statusGame)},
        {"frames", frames},
        {"seed", seed},
        {"gameTime", engine.time().time},
        {"scene", engine.activeSceneName()},
        {"objects", engine.objectCount()},
        {"presentation", presentation},
        {"render", render},
        {"runner", RunnerToJson(OnMainCharacter<HeroController>())},
        {"pursuer", PursuerToJson(engine.FindObjectOfType<EnemyController>())},
        {"track", TrackToJson()},
        {"modules", Modules::ValuesToJson()},
        {"events", EventsToJson()},
        {"eventsOmitted", omittedEvents()},
        {"eventCounts", counts},
        {"server", {{"scorePosts", server_.scorePosts},
                    {"accepted", server_.accepted},
                    {"answersWithData", server_.answersWithData}}},
        {"missedEvents", missed_},
    };
}
