/*
 * Carries one run of the game from its parsed options to an exit code. Start checks the arguments,
 * loads the game data and builds the engine, the picture, the interface and the first scene; Loop
 * then ticks frames until the budget, a quit request or a failure ends it, and Finish composes the
 * report. An empty optional from the start-up steps means carry on, while a value is the exit code
 * to return at once. Scripts, screenshots and the report share failure_, which keeps the first
 * reason recorded and decides the exit code in Finish.
 */
#include "app/GameRun.h"

#include "app/OutputFile.h"
#include "app/ProgressLine.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/World2D.h"
#include "engine/platform/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SceneLookup.h"
#include "game/localisation/AllLanguages.h"
#include "game/ui/PageMainGame.h"
#include "game/core/SceneLookup.h"
#include "game/bot/RunnerBot.h"
#include "game/runner/HeroController.h"
#include "game/content/GalleryScene.h"
#include "game/content/TrackContent.h"
#include "game/track/TerrainCatalogue.h"
#include "game/content/GameScenes.h"
#include "game/content/StartupScenes.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSettings.h"
#include "game/core/Modules.h"
#include "game/online/ServerRequest.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

namespace {

// Looks through the whole script ahead of time, because the presentation mode is fixed before the
// first command runs.
bool TakesScreenshots(const std::optional<Script>& script) {
    if (!script) return false;
    for (const ScriptCommand& command : script->commands())
        if (command.kind == ScriptCommand::Kind::Screenshot) return true;
    return false;
}

// Headless runs draw only when a picture or its cost is asked for, and for a picture only the
// frames it needs.
Presentation::Mode ChooseMode(const CommandLine& options, bool scriptShots) {
    // The order of the tests matters: frame statistics or drawEvery 1 need each frame drawn and
    // win over single pictures. Headless with drawEvery 3 gives Pictures; headless with drawEvery
    // 0, no statistics and no screenshot gives Null.
    if (!options.headless) return Presentation::Mode::Window;
    if (options.frameStats || options.drawEvery == 1) return Presentation::Mode::Offscreen;
    const bool pictures = !options.screenshotFile.empty() || scriptShots || options.drawEvery > 1;
    return pictures ? Presentation::Mode::Pictures : Presentation::Mode::Null;
}

// "a, b and c"
template <class Names>
std::string ListOfNames(const Names& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The separator goes in front of each name but the first. With three names, i = 1 adds ",
        // " and i = 2, where i + 1 equals the size, adds " and "; an empty list gives an empty
        // string.
        if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
        list += names[i];
    }
    return list;
}

int Refuse(const std::string& message) {
    // Returning the code lets a check print its message and refuse in one return statement.
    std::fprintf(stderr, "zorbavel: %s\n", message.c_str());
    return kExitBadArguments;
}

constexpr int kEmptyFramesMeasured = 60;

}  // namespace

// The options are copied, so Start can set toolRun on its own copy without touching the caller's.
GameRun::GameRun(const CommandLine& options) : options_(options), log_(!options.reportFile.empty()) {}
GameRun::~GameRun() {
    // The installed clock is a member of this object, so it is uninstalled before the members go;
    // otherwise the engine would keep a pointer to a destroyed clock. A run that stopped before
    // installing one leaves the clock alone.
    if (headlessClock_) engine::Clock::Install(nullptr);
}

int GameRun::Run() {
    try {
        if (auto exitCode = Start()) return *exitCode;
        // Timing starts after Start, so the summary's frames per second leave start-up out.
        const auto started = std::chrono::steady_clock::now();
        const long frames = Loop();
        ReadDeferredCatalogue();  // a run that ended before its first frame still checks it
        if (startFailure_) {  // start-up stopped as it would before the first frame: no report
            std::fprintf(stderr, "zorbavel: %s\n", startFailure_->c_str());
            return kExitFailed;
        }
        return Finish(frames, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    } catch (const PageTableError& error) {  // a scene that lacks a page its flows open
        std::fprintf(stderr, "zorbavel: %s\n", error.what());
        return kExitFailed;
    }
}

std::optional<int> GameRun::CheckArguments() {
    // An empty --scene stands for the splash, and that name goes through the same lookup as a
    // given one.
    const std::string firstScene = options_.scene.empty() ? kSplashScene : options_.scene;
    if (!FindGameScene(firstScene)) {
        std::vector<std::string> names;
        for (const GameScene& scene : GameScenes()) names.emplace_back(scene.name);
        return Refuse("--scene: there is no scene named '" + firstScene + "' (the scenes are " + ListOfNames(names) + ")");
    }
    if (!options_.assetsDir.empty()) {
        // The error_code overload returns false for a missing or unreadable path instead of
        // throwing, so ec itself need not be looked at.
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.assetsDir, ec))
            return Refuse("--assets: '" + options_.assetsDir + "' is no folder");
        // Set here, before Start loads the game data.
        engine::AssetPaths::SetAssetRoot(options_.assetsDir);
    }
    if (options_.countAllocations && !PlayAllocations::Counting())
        return Refuse("--count-allocations: this build counts no allocations (bench/frame_bench's zorbavel_counted does)");
    if (!options_.scriptFile.empty()) {
        auto loaded = Script::Load(options_.scriptFile);
        if (auto* error = std::get_if<ScriptError>(&loaded)) return Refuse("--script: " + error->message);
        // script_ stays empty without --script, and the later steps test it for that.
        script_ = std::move(std::get<Script>(loaded));
    }
    // Every file the run will write, before it runs: a long run must not end in a lost result.
    std::vector<std::pair<std::string, std::string>> outputs;  // what asks for it, the file
    if (!options_.reportFile.empty()) outputs.emplace_back("--report", options_.reportFile);
    // One field holds the file for both options; whether galleryFile is set decides which flag a
    // refusal names.
    if (!options_.screenshotFile.empty())
        outputs.emplace_back(options_.galleryFile.empty() ? "--screenshot" : "--gallery", options_.screenshotFile);
    if (script_)
        for (const ScriptCommand& command : script_->commands())
            if (command.kind == ScriptCommand::Kind::Screenshot)
                outputs.emplace_back(options_.scriptFile + ":" + std::to_string(command.line) + ": screenshot",
                                     command.argument);
    // The first file that cannot be written refuses the run. Two pictures may share a name; only a
    // clash with the report is refused, further down.
    for (const auto& [asker, file] : outputs)
        if (auto why = WhyNotWritable(file)) return Refuse(asker + ": cannot write '" + file + "': " + *why);
    // The report is written last, over any picture of the same name.
    for (const auto& [asker, file] : outputs)
        if (asker != "--report" && !options_.reportFile.empty() && SameFile(file, options_.reportFile))
            return Refuse(asker + ": '" + file + "' is also the --report file");
    return std::nullopt;
}

std::optional<int> GameRun::Start() {
    // Goes first because it also fills script_ and sets the asset root, which the steps below rely
    // on.
    if (auto exitCode = CheckArguments()) return exitCode;
    // Looking at one track scene, or handing out power-ups from a script, is no player's game.
    const bool givesPowerUps =
        script_ && std::any_of(script_->commands().begin(), script_->commands().end(),
                               [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::PowerUp; });
    // Must be set before LoadGameData, which is handed these options.
    options_.toolRun = !options_.trackScene.empty() || givesPowerUps;
    if (auto error = services_.LoadGameData(options_)) {
        std::fprintf(stderr, "zorbavel: %s\n", error->c_str());
        return kExitFailed;
    }
    // The splash needs no track: the game's own start reads the catalogue once its first frame
    // shows. A track scene to check, or another first scene, needs it now.
    catalogueAfterFirstFrame_ = options_.scene.empty() && options_.trackScene.empty();
    // Read here, an unusable catalogue ends Start at once; read later, its error waits in
    // startFailure_ until Run prints it.
    if (!catalogueAfterFirstFrame_)
        if (auto error = StartupServices::LoadTrackCatalogue()) {
            std::fprintf(stderr, "zorbavel: %s\n", error->c_str());
            return kExitFailed;
        }
    // -1 means no track scene was asked for; otherwise it becomes an index into the catalogue's
    // scenes.
    int trackScene = -1;
    if (!options_.trackScene.empty()) {
        // A named track scene has ruled out the deferred read, so the catalogue is already loaded
        // at this point.
        const auto& scenes = TerrainCatalogue::Current().scenes;
        std::vector<std::string> names;
        for (const TerrainScene& scene : scenes) {
            // The size before push_back is this scene's own index: the third scene is met while
            // names holds two, giving 2. If two scenes share the name, the later one is taken.
            if (scene.name == options_.trackScene) trackScene = static_cast<int>(names.size());
            names.push_back(scene.name);
        }
        if (trackScene < 0)
            return Refuse("--track-scene: the track catalogue has no scene named '" + options_.trackScene +
                          "' (its scenes are " + ListOfNames(names) + ")");
    }
    // Comes after the last check of a name from the command line, so a refused track scene starts
    // no services.
    if (auto error = services_.Start(options_)) {
        std::fprintf(stderr, "zorbavel: %s\n", error->c_str());
        return kExitFailed;
    }

    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{options_.seed, options_.headless});
    // On simulated time the network answers within the frame, so a seeded run replays the same
    // however fast the server is (the client's timeouts bound the wait).
    GameHttpPump().settleSeconds = options_.headless ? 40.0f : 0.0f;
    // The device clock follows that time too: what waits for the clock (the free offers' wait)
    // waits as long in game time as a player would.
    if (options_.headless) engine::Clock::Install(&headlessClock_.emplace());
    // Both worlds are built on the engine, and their members are declared after engine_, so they
    // are destroyed before it.
    physics_ = std::make_unique<engine::PhysicsWorld>(*engine_);
    physics2d_ = std::make_unique<engine::World2D>(*engine_);
    // The window before the sound device: where no window can open, no device is opened for nothing.
    std::string presentationError;
    const bool gallery = !options_.galleryFile.empty();
    // The script has been loaded by CheckArguments, so its screenshots can already count towards
    // the mode.
    const Presentation::Mode mode = ChooseMode(options_, TakesScreenshots(script_));
    presentation_ = Presentation::Create(*engine_, mode, &presentationError, gallery ? kGalleryWidth : 480,
                                         gallery ? kGalleryHeight : 800);
    // A missing window has its own exit code, so a caller can tell it from other start-up
    // failures.
    if (!presentation_ && mode == Presentation::Mode::Window) {
        // Running on without a picture would be a game nobody sees that never ends.
        std::fprintf(stderr,
                     "zorbavel: no window can open here (%s); run with --headless, or with "
                     "SDL_VIDEODRIVER=offscreen for a window nobody sees\n",
                     presentationError.c_str());
        return kExitNoDisplay;
    }
    // Only the modes without a window get here, since the check above has already returned for a
    // window.
    if (!presentation_) {
        std::fprintf(stderr, "zorbavel: no off-screen picture for --screenshot: %s\n", presentationError.c_str());
        return kExitFailed;
    }
    audio_ = engine::AudioSystem::Create(*engine_);

    ui_ = std::make_unique<engine::UiSystem>(*engine_);
    if (options_.frameStats) frameStats_ = std::make_unique<FrameStats>(*engine_, *presentation_, options_.FrameBudget());
    // Passed on even when negative. A negative value means no language was asked for, and the line
    // below then leaves indexLanguage as it is.
    AllLanguages::languageForRun = options_.language;
    // Before the saved progress loads (the splash and the loading screen) too.
    if (options_.language >= 0) Modules::indexLanguage = options_.language;

    // The scenes must be registered before LoadScene asks for one by name.
    RegisterGameScenes(*engine_);
    engine::Input::Current().Reset();
    if (trackScene >= 0) {
        engine::GameObject* pick = engine_->CreateGameObject("ShowTrackScene");
        // The object is made before the first scene loads, so without this the scene change would
        // take it away.
        engine_->DontDestroyOnLoad(pick);
        pick->AddComponent<ShowTrackScene>()->indexScene = trackScene;
    }
    if (options_.bot) {
        engine::GameObject* bot = engine_->CreateGameObject("RunnerBot");
        // Keeps the bot across scene changes. bot_ and measuredBot_ are plain pointers into this
        // object, and Finish still reads the counters through bot_.
        engine_->DontDestroyOnLoad(bot);
        // Either kind of measurement needs the bot's own share kept apart. In other runs
        // measuredBot_ stays null and Loop passes zero for that share.
        if (options_.frameStats || options_.countAllocations) {
            measuredBot_ = bot->AddComponent<MeasuredRunnerBot>();
            bot_ = measuredBot_;
        } else {
            bot_ = bot->AddComponent<RunnerBot>();
        }
        // A bot with a set reaction does without head starts; one without a set reaction uses
        // them.
        bot_->useHeadStarts = !options_.botReaction;
        if (options_.botReaction) bot_->SetReaction(options_.botReaction->first, options_.botReaction->second);
    }
    // Loop brackets its own ticks with this, so the zero-length tick below is not recorded as a
    // frame.
    if (options_.countAllocations) playAllocations_.emplace();
    engine_->LoadScene(options_.scene.empty() ? kSplashScene : options_.scene);
    engine_->Tick(0.0f);  // the scene is built at the end of this first frame
    // Takes up what was posted while the first scene was built, before Loop begins its own frames.
    log_.CollectEvents();
    // Set last, so that the first frame in a window does not count start-up as elapsed time.
    lastFrame_ = std::chrono::steady_clock::now();
    return std::nullopt;
}

long GameRun::Loop() {
    engine::Input& input = engine::Input::Current();
    // An unbounded run gets the largest long as its budget, so in practice a quit request or a
    // failure ends it.
    const long budget = options_.Bounded() ? options_.FrameBudget() : std::numeric_limits<long>::max();
    // Headless runs take as long as the CPU needs: a terminal is told how far they have got.
    ProgressLine progress("zorbavel", "frames", budget, options_.headless ? ProgressLine::TerminalWriter() : nullptr,
                          ProgressLine::Clock::now());
    // The game's own lines start on a clean line, not after the progress.
    engine::Log::Sink previousLog;
    // The log sink is replaced only while progress shows. It refers to the local progress object,
    // so it must not outlive this function.
    if (progress.shows())
        previousLog = engine::Log::SetSink([&progress](std::string_view line) {
            progress.Finish();
            // A string_view need not end in a zero byte, so its length is passed along with its
            // data.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    long frame = 0;
    // A failure is noticed here, after the frame that met it has been finished and counted.
    while (frame < budget && !input.quitRequested() && !failure_) {
        std::vector<std::string> shotsThisFrame;
        // Due commands run before BeginFrame, because a screenshot among them decides whether this
        // frame is drawn.
        if (script_) {
            script_->RunDue(engine_->time().unscaledTime,  // runs on while the game is paused
                            [&](const ScriptCommand& command) { RunScriptCommand(command, shotsThisFrame); });
        }
        // Frames are counted from 0, so screenshotFrame 0 is the first frame of this loop, not the
        // tick made in Start.
        const bool shotFrame = frame == options_.screenshotFrame && !options_.screenshotFile.empty();
        // The first test also keeps a drawEvery of 0 from dividing by zero. A value of 3 draws
        // frames 0, 3, 6 and so on.
        const bool drawnEvery = options_.drawEvery > 0 && frame % options_.drawEvery == 0;
        presentation_->BeginFrame(input, shotFrame || !shotsThisFrame.empty() || drawnEvery);
        // May sleep to hold the frame rate, so it is called before TickStarted and its wait stays
        // out of the tick's time.
        const float dt = NextFrameTime();
        if (frameStats_) frameStats_->TickStarted();
        if (playAllocations_) playAllocations_->FrameStarted();
        engine_->Tick(dt);
        // Read after the tick, so a frame in which play begins already counts as play, and one in
        // which it ends does not.
        const bool inPlay = Modules::statusGame == StatusGame::play;
        // The Take calls return the bot's share and set it back to zero, so each may be called
        // only once a frame; a second call would find nothing.
        if (playAllocations_)
            playAllocations_->FrameEnded(inPlay, measuredBot_ ? measuredBot_->TakeFrameAllocations() : 0);
        if (frameStats_) frameStats_->TickEnded(measuredBot_ ? measuredBot_->TakeFrameMs() : 0.0, inPlay);
        // Pictures are saved between TickEnded and PresentStarted, so the cost of writing them
        // falls into neither figure.
        if (shotFrame) TakeScreenshot(options_.screenshotFile);
        for (const std::string& file : shotsThisFrame) TakeScreenshot(file);
        if (frameStats_) frameStats_->PresentStarted();
        presentation_->EndFrame();
        if (frameStats_) frameStats_->PresentEnded();
        // Comes after the pictures, so their ScreenshotTaken events are collected with this frame.
        log_.CollectEvents();
        log_.CountCreations(*engine_);
        instructionMarks_.FrameEnded(engine_->activeSceneName());
        ++frame;
        // Does real work after the first frame only. An unusable catalogue leaves the loop, and
        // Run then prints startFailure_ in place of a report.
        if (!ReadDeferredCatalogue()) break;
        if (const auto now = ProgressLine::Clock::now(); progress.Due(now))
            progress.Show(frame, DescribeDuration(engine_->time().unscaledTime) + " of game time", now);
    }
    progress.Finish();
    // Puts the earlier sink back while progress still exists, since the temporary one writes
    // through it.
    if (progress.shows()) engine::Log::SetSink(std::move(previousLog));
    return frame;
}

bool GameRun::ReadDeferredCatalogue() {
    if (!catalogueAfterFirstFrame_) return true;
    // Cleared before the read, so the second call from Run does nothing and returns true even
    // after a failure. The failure itself stays in startFailure_, which is what Run tests.
    catalogueAfterFirstFrame_ = false;
    startFailure_ = StartupServices::LoadTrackCatalogue();
    return !startFailure_;
}


namespace {

// An object by name, or a path "Outer/Inner/Name" where rows repeat their children's names: the
// first shown object named like the path's head, then the children below it.
engine::GameObject* FindClickTarget(std::string_view path) {
    // For "Shop/Row/Buy" the slash is at 4: the head is "Shop" and "Row/Buy" is looked up below
    // it. Without a slash, substr(0, npos) is the whole name.
    const std::size_t slash = path.find('/');
    engine::GameObject* head = engine::GameObject::Find(path.substr(0, slash));
    if (!head || slash == std::string_view::npos) return head;
    engine::Transform* below = head->transform().Find(path.substr(slash + 1));
    // A head without the rest of the path gives null, just as a missing head does.
    return below ? &below->gameObject() : nullptr;
}

}  // namespace

void GameRun::RunScriptCommand(const ScriptCommand& command, std::vector<std::string>& shots) {
    // Commands that are plain input end here; the rest are told apart by kind below.
    if (ApplyToInput(command, engine::Input::Current())) return;
    if (command.kind == ScriptCommand::Kind::Screenshot) {
        // Only noted for now: the frame has not been ticked yet, so Loop saves the picture after
        // the tick.
        shots.push_back(command.argument);
    } else if (command.kind == ScriptCommand::Kind::Click) {
        // A finger's tap on the middle of the object's box: whatever covers it gets the tap.
        engine::GameObject* target = FindClickTarget(command.argument);
        auto* box = target ? target->GetComponent<engine::RectTransform>() : nullptr;
        // A tap needs a found object with a box, active together with its parents, and a
        // layoutFrame above 0. If one of these is missing, no touch is injected.
        const bool shown = box && target->activeInHierarchy() && box->layoutFrame() > 0;
        if (shown) {
            engine::Input& input = engine::Input::Current();
            // The centre goes from canvas to window to screen coordinates, the last being what the
            // touches are given in.
            const engine::Vector2 at = input.ToScreen(ui_->WindowFromCanvas(box->canvasRect().center()));
            // Both halves of the tap go in at the same point within one call, so no finger is left
            // down.
            input.InjectTouch(engine::TouchPhase::Began, at.x, at.y);
            input.InjectTouch(engine::TouchPhase::Ended, at.x, at.y);
        }
        // Posted whether or not the tap was made, with shown telling which, so a click that found
        // nothing still leaves an event.
        GameEvents::Post(event::Clicked{command.argument, shown});
    } else if (command.kind == ScriptCommand::Kind::PowerUp) {
        HeroController* hero = OnMainCharacter<HeroController>();
        // Finds the item by comparing the argument with the names of values 0 to 19; an item
        // numbered 20 or higher would need a larger bound. Without a hero, outside play or with an
        // unknown name, nothing happens.
        for (int i = 0; i < 20 && hero && Modules::statusGame == StatusGame::play; ++i)
            if (command.argument == ToString(static_cast<TypeItems>(i))) {
                hero->RunFunctionItem(static_cast<TypeItems>(i), hero->transform().position().x, false);
                break;
            }
    }
}

float GameRun::NextFrameTime() {
    // Without a window each frame advances by the same fixed time and never waits, so game time
    // does not depend on the machine's speed.
    if (presentation_->mode() != Presentation::Mode::Window) return options_.frameTime;
    // At most 60 frames a second even where vsync does not hold the swap back.
    constexpr auto kShortestFrame = std::chrono::microseconds(16'600);
    // After 10,000 microseconds of work this sleeps for 6,600 more; after 20,000 it does not sleep
    // at all.
    if (auto spent = std::chrono::steady_clock::now() - lastFrame_; spent < kShortestFrame)
        std::this_thread::sleep_for(kShortestFrame - spent);
    // Read again after the sleep, so dt includes the wait. lastFrame_ takes this same instant, so
    // no time is lost between two frames.
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - lastFrame_).count();
    lastFrame_ = now;
    return dt;
}

void GameRun::TakeScreenshot(const std::string& file) {
    // What the picture writer says goes into the run's one line about it.
    std::string why = "no picture was drawn";
    // Each line logged during the save overwrites why, so the last one is kept. The sink refers to
    // a local string and is therefore taken out again right after the save.
    engine::Log::Sink previous = engine::Log::SetSink([&why](std::string_view line) { why = line; });
    const bool saved = presentation_->SaveScreenshot(file);
    engine::Log::SetSink(std::move(previous));
    GameEvents::Post(event::ScreenshotTaken{file, saved});
    // An earlier failure is kept. Setting this one also ends Loop at its next check.
    if (!saved && !failure_) failure_ = "screenshot '" + file + "' not saved (" + why + ")";
}

int GameRun::Finish(long frames, double wallSeconds) {
    // Picks up events posted since the last frame's collection, before the report is composed.
    log_.CollectEvents();
    // A screenshot that never came due fails the run, while other commands left over do not. Only
    // the first is named, and an earlier failure, which itself cuts the run short, is not
    // replaced.
    if (script_ && !failure_)
        for (const ScriptCommand& command : script_->notRun())
            if (command.kind == ScriptCommand::Kind::Screenshot) {
                failure_ = options_.scriptFile + ":" + std::to_string(command.line) + ": the run ended before its screenshot '" +
                           command.argument + "'";
                break;
            }
    // NextFrameTime paces the empty frames as it did the played ones; its result is not needed.
    // This must come before ToJson below.
    if (frameStats_) frameStats_->MeasureEmptyFrames(kEmptyFramesMeasured, [this] { NextFrameTime(); });
    presentation_->CountLastFrame();
    const engine::RenderStats& render = presentation_->renderer().stats();
    // Assigns the whole report anew, so the sections added below must come after it.
    report_ = log_.Compose(*engine_, frames, options_.seed, presentation_->Describe(),
                           {{"drawCalls", render.drawCalls},
                            {"triangles", render.triangles},
                            {"visibleRenderers", render.visibleRenderers},
                            {"framesDrawn", presentation_->framesDrawn()}});
    if (frameStats_) report_["frameStats"] = frameStats_->ToJson();
    if (playAllocations_) report_["playAllocations"] = playAllocations_->ToJson();
    const engine::UiStats& ui = ui_->stats();
    // Falls back to the interface's own batch count when the renderer counted no interface draw
    // calls: 0 calls and 7 batches report 7.
    report_["ui"] = {{"drawCalls", render.uiDrawCalls > 0 ? render.uiDrawCalls : ui.batches},
                     {"quads", ui.quads},
                     {"graphics", ui.graphics},
                     {"glyphAtlasPages", ui.glyphAtlasPages},
                     {"glyphAtlasSize", ui.glyphAtlasSize}};
    PageMainGame* page = FindPart<PageMainGame>();
    // Without a main game page the scene's name stands in, read from the report composed above.
    report_["page"] = page ? std::string(page->ActivePageName()) : report_["scene"].get<std::string>();
    if (bot_)
        report_["bot"] = {{"runsStarted", bot_->runsStarted},
                          {"jumps", bot_->jumps},
                          {"rolls", bot_->rolls},
                          {"laneChanges", bot_->laneChanges},
                          {"powerUpLaneChanges", bot_->powerUpLaneChanges},
                          {"boardsRidden", bot_->boardsRidden},
                          {"headStarts", bot_->headStarts},
                          {"continuesTaken", bot_->continuesTaken},
                          {"adsClosed", bot_->adsClosed}};
    if (!options_.reportFile.empty()) {
        std::ofstream out(options_.reportFile);
        out << report_.dump(2) << '\n';
        // Closing flushes what is still buffered, so a full disk shows in the stream's state
        // before it is tested.
        out.close();
        if (!out && !failure_) failure_ = "--report: '" + options_.reportFile + "' not written: " + std::strerror(errno);
    }
    // Printed for a failed run too, ahead of its error line.
    if (options_.summary) PrintSummary(wallSeconds);
    // The one place where failure_ is printed and turned into an exit code.
    if (failure_) {
        std::fprintf(stderr, "zorbavel: %s\n", failure_->c_str());
        return kExitFailed;
    }
    return kExitOk;
}

// Takes its figures from report_, so it can run only after Finish has composed it. A get with the
// wrong type throws, so a field's type must match what is read here.
void GameRun::PrintSummary(double wallSeconds) const {
    const auto& m = report_["modules"];
    long frames = report_["frames"];
    // 600 frames in 2 seconds print as 300 frames/s; a wall time of zero prints 0 instead of
    // dividing by it.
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
    if (const auto& track = report_["track"]; track.is_object())
        std::printf("  track: scene %s, %d segments placed and %d retired, speed %.3f, %.0f units run, score %.0f\n",
                    track["scene"].get<std::string>().c_str(), track["segmentsPlaced"].get<int>(),
                    track["segmentsRetired"].get<int>(), track["speedGame"].get<double>(),
                    track["distance"].get<double>(), m["scorePlayer"].get<double>());
    const auto& answers = report_["server"];
    const std::string& server = GameSettings::Current().serverUrl;
    // Empty texts print as "no server" or "none". The strings returned by get are temporaries that
    // live until printf returns, so their c_str() pointers hold for the call.
    std::printf("  online: %s, %d score posts (%d accepted), %d answers with data, mission %s, challenge %s\n",
                server.empty() ? "no server" : server.c_str(), answers["scorePosts"].get<int>(),
                answers["accepted"].get<int>(), answers["answersWithData"].get<int>(),
                m["dataMissionsUse"].get<std::string>().empty() ? "none" : m["dataMissionsUse"].get<std::string>().c_str(),
                m["dataChallengeUse"].get<std::string>().empty() ? "none" : m["dataChallengeUse"].get<std::string>().c_str());
    if (const auto& bot = report_["bot"]; bot.is_object())
        std::printf("  bot: %d runs, %d jumps, %d rolls, %d lane changes\n", bot["runsStarted"].get<int>(),
                    bot["jumps"].get<int>(), bot["rolls"].get<int>(), bot["laneChanges"].get<int>());
}
