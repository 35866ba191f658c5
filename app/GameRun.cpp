#include "app/GameRun.h"

#include "app/Presentation.h"
#include "app/Script.h"
#include "app/StartupServices.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/content/GalleryScene.h"
#include "game/content/GameScenes.h"
#include "game/content/StartupScenes.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <utility>
#include <thread>

namespace {

class EventLog {
public:
    void Add(long frame, double time, const char* kind, nlohmann::json details) {
        details["frame"] = frame;
        details["time"] = time;
        details["event"] = kind;
        events_.push_back(std::move(details));
    }
    const nlohmann::json& events() const { return events_; }

private:
    nlohmann::json events_ = nlohmann::json::array();
};

bool TakesScreenshots(const std::optional<Script>& script) {
    if (!script) return false;
    for (const ScriptCommand& command : script->commands())
        if (command.kind == ScriptCommand::Kind::Screenshot) return true;
    return false;
}

// Headless runs draw only when a picture is asked for.
Presentation::Mode ChooseMode(const CommandLine& options, bool scriptShots) {
    if (!options.headless) return Presentation::Mode::Window;
    return options.screenshotFile.empty() && !scriptShots ? Presentation::Mode::Null : Presentation::Mode::Offscreen;
}

// The runner as the report shows it; null without one.
nlohmann::json RunnerReport(const HeroController* hero) {
    if (!hero) return nullptr;
    const engine::Vector3 p = hero->transform().position();
    return {{"numberLaneOld", hero->numberLaneOld},
            {"statusHero", ToString(hero->statusHero)},
            {"mesAniRunNow", ToString(hero->mesAniRunNow)},
            {"typeAniRun", ToString(hero->typeAniRun)},
            {"position", {p.x, p.y, p.z}}};
}

}  // namespace

int GameRun::Run() {
    StartupServices services;
    if (auto error = services.Start(options_)) {
        std::fprintf(stderr, "zorbavel: %s\n", error->c_str());
        return 1;
    }
    std::optional<Script> script;
    if (!options_.scriptFile.empty()) {
        auto loaded = Script::Load(options_.scriptFile);
        if (auto* error = std::get_if<ScriptError>(&loaded)) {
            std::fprintf(stderr, "zorbavel: --script: %s\n", error->message.c_str());
            return 2;
        }
        script = std::move(std::get<Script>(loaded));
    }

    engine::Engine engine(engine::Engine::Options{options_.seed, options_.headless});
    auto audio = engine::AudioSystem::Create(engine);
    engine::PhysicsWorld physics(engine);
    std::string presentationError;
    const bool gallery = !options_.galleryFile.empty();
    auto presentation = Presentation::Create(engine, ChooseMode(options_, TakesScreenshots(script)), &presentationError,
                                             gallery ? kGalleryWidth : 480, gallery ? kGalleryHeight : 800);
    if (!presentation && !options_.headless) {
        // No display here: the game still runs, without a picture.
        engine::Log::Write("No window (", presentationError, "); running without a picture");
        presentation = Presentation::Create(engine, Presentation::Mode::Null, &presentationError);
    }
    if (!presentation) {
        std::fprintf(stderr, "zorbavel: no off-screen picture for --screenshot: %s\n", presentationError.c_str());
        return 1;
    }

    RegisterGameScenes(engine);
    const std::string firstScene = options_.scene.empty() ? kSplashScene : options_.scene;
    if (!engine.HasScene(firstScene)) {
        std::fprintf(stderr, "zorbavel: --scene: there is no scene named '%s'\n", firstScene.c_str());
        return 2;
    }
    engine::Input& input = engine::Input::Current();
    input.Reset();
    engine.LoadScene(firstScene);
    engine.Tick(0.0f);  // the scene is built at the end of this first frame

    EventLog log;
    const bool realTime = presentation->mode() == Presentation::Mode::Window;
    const bool bounded = options_.headless || options_.frames || options_.seconds;
    const long budget = bounded ? options_.FrameBudget() : std::numeric_limits<long>::max();
    StatusGame status = Modules::statusGame;
    // What the log last said of the runner: its lane and state, logged when either changes.
    std::optional<std::pair<int, StatusHero>> runner;
    std::string scene = engine.activeSceneName();
    log.Add(0, engine.time().time, "scene", {{"scene", scene}});
    auto saveScreenshot = [&](long frame, const std::string& file) {
        const bool saved = presentation->SaveScreenshot(file);
        log.Add(frame, engine.time().time, "screenshot", {{"file", file}, {"saved", saved}});
        if (!saved) engine::Log::Write("Screenshot not saved: ", file);
    };

    const auto started = std::chrono::steady_clock::now();
    auto last = started;
    long frame = 0;
    for (; frame < budget && !input.quitRequested(); ++frame) {
        std::vector<std::string> shotsThisFrame;
        if (script) {
            script->RunDue(engine.time().time, [&](const ScriptCommand& command) {
                if (ApplyToInput(command, input)) return;
                if (command.kind == ScriptCommand::Kind::Screenshot) {
                    shotsThisFrame.push_back(command.argument);
                } else if (command.kind == ScriptCommand::Kind::Click) {
                    engine::GameObject* target = engine::GameObject::Find(command.argument);
                    const int received = target ? target->SendMessage("OnClick", {}, false) : 0;
                    log.Add(frame, engine.time().time, "click", {{"object", command.argument}, {"received", received > 0}});
                }
            });
        }
        presentation->BeginFrame(input);
        float dt = options_.frameTime;
        if (realTime) {
            // At most 60 frames a second even where vsync does not hold the swap back.
            constexpr auto kShortestFrame = std::chrono::microseconds(16'600);
            if (auto spent = std::chrono::steady_clock::now() - last; spent < kShortestFrame)
                std::this_thread::sleep_for(kShortestFrame - spent);
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        engine.Tick(dt);
        if (frame == options_.screenshotFrame && !options_.screenshotFile.empty())
            saveScreenshot(frame, options_.screenshotFile);
        for (const std::string& file : shotsThisFrame) saveScreenshot(frame, file);
        presentation->EndFrame();

        if (engine.activeSceneName() != scene) {
            scene = engine.activeSceneName();
            log.Add(frame, engine.time().time, "scene", {{"scene", scene}});
        }
        if (Modules::statusGame != status) {
            log.Add(frame, engine.time().time, "status",
                    {{"from", std::string(ToString(status))}, {"to", std::string(ToString(Modules::statusGame))}});
            status = Modules::statusGame;
        }
        if (const HeroController* hero = HeroController::Main()) {
            const std::pair now{hero->numberLaneOld, hero->statusHero};
            if (now != runner)
                log.Add(frame, engine.time().time, "runner", {{"lane", now.first}, {"statusHero", ToString(now.second)}});
            runner = now;
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    const engine::RenderStats& render = presentation->renderer().stats();
    report_ = {
        {"gameStatus", std::string(ToString(Modules::statusGame))},
        {"gameStatusCode", static_cast<int>(Modules::statusGame)},
        {"frames", frame},
        {"seed", options_.seed},
        {"gameTime", engine.time().time},
        {"scene", engine.activeSceneName()},
        {"objects", engine.objectCount()},
        {"presentation", presentation->Describe()},
        {"render", {{"drawCalls", render.drawCalls}, {"triangles", render.triangles},
                    {"visibleRenderers", render.visibleRenderers}}},
        {"runner", RunnerReport(HeroController::Main())},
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
    std::printf("Zorbavel run: %ld frames, %.2f s of game time in %.3f s (%.0f frames/s), %s\n", frames,
                report_["gameTime"].get<double>(), wallSeconds, wallSeconds > 0 ? frames / wallSeconds : 0.0,
                report_["presentation"].get<std::string>().c_str());
    std::printf("  scene %s, %zu objects, status %s, %d draw calls / %llu triangles in the last frame\n",
                report_["scene"].get<std::string>().c_str(), report_["objects"].get<std::size_t>(),
                report_["gameStatus"].get<std::string>().c_str(), report_["render"]["drawCalls"].get<int>(),
                static_cast<unsigned long long>(report_["render"]["triangles"].get<std::uint64_t>()));
    std::printf("  coins %d, keys %d, hoverboards %d, head starts %d, best score %.0f, launch %d\n",
                m["totalCoin"].get<int>(), m["totalKey"].get<int>(), m["totalSkis"].get<int>(),
                m["totalHeadStart"].get<int>(), m["totalScore"].get<double>(), m["totalUseGame"].get<int>());
}
