#include "app/GameRun.h"

#include "app/StartupServices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/content/MainGameScene.h"
#include "game/core/Modules.h"
#include "game/content/StartupScenes.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace {

class EventLog {
public:
    void StatusChanged(long frame, double time, StatusGame from, StatusGame to) {
        events_.push_back({{"frame", frame},
                           {"time", time},
                           {"event", "status"},
                           {"from", std::string(ToString(from))},
                           {"to", std::string(ToString(to))}});
    }
    void SceneLoaded(long frame, double time, const std::string& scene) {
        events_.push_back({{"frame", frame}, {"time", time}, {"event", "scene"}, {"scene", scene}});
    }
    const nlohmann::json& events() const { return events_; }

private:
    nlohmann::json events_ = nlohmann::json::array();
};

}  // namespace

int GameRun::Run() {
    StartupServices services;
    if (auto error = services.Start(options_)) {
        std::fprintf(stderr, "zorbavel: %s\n", error->c_str());
        return 1;
    }
    engine::Engine engine(engine::Engine::Options{options_.seed, options_.headless});
    auto audio = engine::AudioSystem::Create(engine);
    RegisterGameScenes(engine);
    const std::string firstScene = options_.scene.empty() ? kSplashScene : options_.scene;
    if (!engine.HasScene(firstScene)) {
        std::fprintf(stderr, "zorbavel: --scene: there is no scene named '%s'\n", firstScene.c_str());
        return 2;
    }
    engine.LoadScene(firstScene);
    engine.Tick(0.0f);  // the scene is built at the end of this first frame

    EventLog log;
    const long budget = options_.FrameBudget();
    StatusGame status = Modules::statusGame;
    std::string scene = engine.activeSceneName();
    log.SceneLoaded(0, engine.time().time, scene);
    auto started = std::chrono::steady_clock::now();
    for (long frame = 0; frame < budget; ++frame) {
        engine.Tick(options_.frameTime);
        if (engine.activeSceneName() != scene) {
            scene = engine.activeSceneName();
            log.SceneLoaded(frame, engine.time().time, scene);
        }
        if (Modules::statusGame != status) {
            log.StatusChanged(frame, engine.time().time, status, Modules::statusGame);
            status = Modules::statusGame;
        }
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    report_ = {
        {"gameStatus", std::string(ToString(Modules::statusGame))},
        {"gameStatusCode", static_cast<int>(Modules::statusGame)},
        {"frames", budget},
        {"seed", options_.seed},
        {"gameTime", engine.time().time},
        {"scene", engine.activeSceneName()},
        {"objects", engine.objectCount()},
        {"modules", Modules::ValuesToJson()},
        {"events", log.events()},
    };
    if (!options_.reportFile.empty()) {
        std::ofstream out(options_.reportFile);
        out << report_.dump(2) << '\n';
        if (!out) {
            engine::Log::Write("Could not write the report to ", options_.reportFile);
            return 1;
        }
    }
    if (options_.summary) PrintSummary(wall);
    return 0;
}

void GameRun::PrintSummary(double wallSeconds) const {
    const auto& m = report_["modules"];
    long frames = report_["frames"];
    std::printf("Zorbavel headless run: %ld frames, %.2f s of game time in %.3f s (%.0f frames/s)\n", frames,
                report_["gameTime"].get<double>(), wallSeconds, wallSeconds > 0 ? frames / wallSeconds : 0.0);
    std::printf("  scene %s, %zu objects, status %s\n", report_["scene"].get<std::string>().c_str(),
                report_["objects"].get<std::size_t>(), report_["gameStatus"].get<std::string>().c_str());
    std::printf("  coins %d, keys %d, hoverboards %d, head starts %d, best score %.0f\n", m["totalCoin"].get<int>(),
                m["totalKey"].get<int>(), m["totalSkis"].get<int>(), m["totalHeadStart"].get<int>(),
                m["totalScore"].get<double>());
}
