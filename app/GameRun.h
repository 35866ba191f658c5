#pragma once
#include "game/bot/RunnerBot.h"
#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/GameReport.h"
#include "app/InstructionMarks.h"
#include "app/MeasuredBot.h"
#include "app/PlayAllocations.h"
#include "app/Presentation.h"
#include "app/Script.h"
#include "app/StartupServices.h"
#include "engine/platform/Clock.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AudioSystem;
class Engine;
class PhysicsWorld;
class World2D;
class UiSystem;
}  // namespace engine

// One run of the game as the command line asks: start-up, the frame loop, then the report.
class GameRun {
public:
    explicit GameRun(const CommandLine& options);
    ~GameRun();

    // Runs to the end of the frame budget; returns the process exit code.
    int Run();
    const nlohmann::json& report() const { return report_; }

private:
    // The scene, script, asset folder and every file to write, before anything opens; an exit
    // code when they are refused.
    std::optional<int> CheckArguments();
    // Settings, store, engine, picture and the first scene; an exit code when it cannot start.
    std::optional<int> Start();
    // Frames until the budget is spent or the player quits; returns the frames run.
    long Loop();
    // Writes the report (and the summary); returns the exit code.
    int Finish(long frames, double wallSeconds);

    // The track catalogue the splash did without, once; false when it is unusable.
    bool ReadDeferredCatalogue();
    void RunScriptCommand(const ScriptCommand& command, std::vector<std::string>& shots);
    float NextFrameTime();
    void TakeScreenshot(const std::string& file);
    void PrintSummary(double wallSeconds) const;

    CommandLine options_;
    StartupServices services_;
    std::optional<Script> script_;
    std::unique_ptr<engine::Engine> engine_;
    std::optional<engine::EngineTimeClock> headlessClock_;  // installed for a headless run
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::World2D> physics2d_;  // the interface's falling panels
    std::unique_ptr<Presentation> presentation_;
    std::unique_ptr<engine::UiSystem> ui_;  // after presentation_: unhooks from its renderer first
    std::unique_ptr<FrameStats> frameStats_;  // after presentation_: goes before its renderer
    GameReport log_;
    RunnerBot* bot_ = nullptr;  // owned by its object in the engine
    MeasuredRunnerBot* measuredBot_ = nullptr;  // the same bot, when the frame benchmark measures the run
    std::optional<PlayAllocations> playAllocations_;  // --count-allocations
    InstructionMarks instructionMarks_;
    nlohmann::json report_;
    std::optional<std::string> failure_;  // what the run could not do (a picture, the report): exits 1
    bool catalogueAfterFirstFrame_ = false;  // the track catalogue is read once the splash shows
    std::optional<std::string> startFailure_;  // the catalogue read then is unusable: exits 1 at once
    std::chrono::steady_clock::time_point lastFrame_;
};
