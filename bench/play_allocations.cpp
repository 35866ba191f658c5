// Heap allocations per frame of the executable's own bot run, from the splash on, as the game
// starts it (`zorbavel --headless --bot`, the same flags accepted): how many frames in play
// allocate and how often. With --sites, where: the call stacks of the allocations made in play,
// most frequent first.
//
//   play_allocations [--sites] [--warm-frames N] [zorbavel flags: --frames N --seed S --language JP ...]
#include "app/CommandLine.h"
#include "app/Presentation.h"
#include "app/StartupServices.h"
#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics2d/World2D.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/bot/RunnerBot.h"
#include "game/content/GameScenes.h"
#include "game/content/StartupScenes.h"
#include "game/core/Modules.h"
#include "game/localisation/AllLanguages.h"
#include "game/online/ServerRequest.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Deeper stacks keep only their innermost 28 frames, so two call paths that differ further out are
// counted as one.
constexpr int kDepth = 28;
constexpr int kSkipped = 3;  // the watcher, the counter and the allocation function
// At 8-byte pointers a Stack takes 28 * 8 + 8 = 232 bytes, so the whole table is about 9.3 MB.
constexpr std::size_t kMaxStacks = 40000;

// One recorded allocation: return addresses innermost first, of which only the first `depth` are
// filled.
struct Stack {
    std::array<void*, kDepth> frames{};
    int depth = 0;
    bool mainThread = false;
};

// Filled by the watcher inside malloc: fixed storage only.
std::array<Stack, kMaxStacks>* stacks = nullptr;
// Counts every recording attempt, including those that found the table full, so it can exceed
// kMaxStacks and readers must clamp it.
std::atomic<std::size_t> stackCount{0};
std::thread::id mainThread;
// Per thread, so that one thread recording does not make another lose its stacks.
thread_local bool inWatcher = false;

// Runs inside the allocation being watched, possibly on several threads at once. The atomic
// increment gives each call a slot of its own, so no lock is needed. Once the table is full, later
// stacks are dropped and the earlier ones stay.
void RecordStack() {
    if (inWatcher) return;
    const std::size_t slot = stackCount.fetch_add(1);
    if (slot >= kMaxStacks) return;
    // backtrace may allocate, which would call this watcher again; the flag makes that inner call
    // return at once.
    inWatcher = true;
    Stack& stack = (*stacks)[slot];
    stack.depth = backtrace(stack.frames.data(), kDepth);
    stack.mainThread = std::this_thread::get_id() == mainThread;
    inWatcher = false;
}

// Turns a return address into a function and source line by running addr2line on the binary that
// contains it, so each call costs a process. An address outside every loaded binary gives "?".
std::string Symbolise(void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || !info.dli_fname) return "?";
    // addr2line is given an offset from the load base. A return address points just past the call,
    // so one byte less falls inside the call instruction and gives the line of the call, not of
    // what follows it.
    const auto offset = reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    char command[1024];
    std::snprintf(command, sizeof command, "addr2line -C -f -p -e '%s' 0x%zx 2>/dev/null", info.dli_fname,
                  static_cast<std::size_t>(offset));
    std::string line;
    if (FILE* pipe = popen(command, "r")) {
        char buffer[2048];
        while (std::fgets(buffer, sizeof buffer, pipe)) line += buffer;
        pclose(pipe);
    }
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.empty() || line.rfind("??", 0) == 0) line = std::string(info.dli_sname ? info.dli_sname : "?") + " in " + info.dli_fname;
    return line;
}

// Groups identical stacks, then prints the 40 most frequent. Stacks with equal counts come in no
// particular order.
void PrintSites() {
    std::map<std::vector<void*>, std::pair<int, bool>> counts;
    for (std::size_t i = 0; i < std::min(stackCount.load(), kMaxStacks); ++i) {
        const Stack& s = (*stacks)[i];
        // The min keeps the range valid for a shallow stack: at depth 2 both ends are begin + 2
        // and the key is empty.
        std::vector<void*> key(s.frames.begin() + std::min(kSkipped, s.depth), s.frames.begin() + s.depth);
        auto& entry = counts[key];
        ++entry.first;
        entry.second = s.mainThread;
    }
    // Points at the keys inside `counts`, whose map nodes do not move; `counts` must outlive these
    // pointers and lose no entry while they are used.
    std::vector<std::pair<int, const std::vector<void*>*>> order;
    std::map<const std::vector<void*>*, bool> onMain;
    for (const auto& [key, entry] : counts) {
        order.emplace_back(entry.first, &key);
        onMain[&key] = entry.second;
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Stacks share many frames, so each address is looked up once and its text reused.
    std::map<void*, std::string> names;
    int shown = 0;
    for (const auto& [count, key] : order) {
        if (++shown > 40) break;
        std::printf("\n%d allocation(s)%s:\n", count, onMain[key] ? "" : " on another thread");
        for (void* address : *key) {
            auto [it, fresh] = names.try_emplace(address);
            if (fresh) it->second = Symbolise(address);
            std::printf("    %s\n", it->second.c_str());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool sites = false;
    long warmFrames = 60;  // after each run's start
    std::vector<std::string> args{"--headless", "--bot"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The tool's own flags are taken out here, and everything else goes to the game's parser.
        // A trailing --warm-frames without a number goes there too.
        if (arg == "--sites") {
            sites = true;
        } else if (arg == "--warm-frames" && i + 1 < argc) {
            warmFrames = std::atol(argv[++i]);
        } else {
            args.push_back(arg);
        }
    }
    auto parsed = ParseCommandLine(args);
    if (auto* error = std::get_if<CommandLineError>(&parsed)) {
        std::fprintf(stderr, "play_allocations: %s\n", error->message.c_str());
        return 2;
    }
    CommandLine options = std::get<CommandLine>(parsed);

    StartupServices services;
    if (auto error = services.LoadGameData(options)) {
        std::fprintf(stderr, "play_allocations: %s\n", error->c_str());
        return 1;
    }
    if (auto error = services.Start(options)) {
        std::fprintf(stderr, "play_allocations: %s\n", error->c_str());
        return 1;
    }
    engine::Engine engine(engine::Engine::Options{options.seed, true});
    GameHttpPump().settleSeconds = 40.0f;  // as the headless executable: answers within the frame
    engine::PhysicsWorld physics(engine);
    engine::World2D physics2d(engine);
    std::string why;
    std::unique_ptr<Presentation> presentation = Presentation::Create(engine, Presentation::Mode::Null, &why, 480, 800);
    std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::Create(engine);
    engine::UiSystem ui(engine);
    AllLanguages::languageForRun = options.language;
    if (options.language >= 0) Modules::indexLanguage = options.language;
    RegisterGameScenes(engine);
    engine::Input& input = engine::Input::Current();
    input.Reset();
    engine::GameObject* botObject = engine.CreateGameObject("RunnerBot");
    engine.DontDestroyOnLoad(botObject);
    RunnerBot* bot = botObject->AddComponent<RunnerBot>();
    // Head starts are used only when no bot reaction was given on the command line.
    bot->useHeadStarts = !options.botReaction;
    if (options.botReaction) bot->SetReaction(options.botReaction->first, options.botReaction->second);
    engine.LoadScene(kSplashScene);
    // Runs before the loop, so this first tick is neither measured nor taken from the frame
    // budget.
    engine.Tick(0.0f);

    if (sites) {
        // Allocated before any watcher is installed, so that recording only writes into existing
        // storage.
        stacks = new std::array<Stack, kMaxStacks>();
        mainThread = std::this_thread::get_id();
        void* warm[4];
        backtrace(warm, 4);  // loads the unwinder before any watched allocation
    }

    const long budget = options.FrameBudget();
    long playFrames = 0, steadyFrames = 0, allocatingFrames = 0, mostInOneFrame = 0;
    std::uint64_t steadyAllocations = 0, steadyNew = 0;
    long sincePlayBegan = 0;
    int runs = 0;
    for (long frame = 0; frame < budget && !input.quitRequested(); ++frame) {
        presentation->BeginFrame(input, false);
        const bool playing = Modules::statusGame == StatusGame::play;
        // Counts consecutive frames that began in play; one frame out of play sets it back to 0,
        // and the next frame in play counts as a new run.
        sincePlayBegan = playing ? sincePlayBegan + 1 : 0;
        if (sincePlayBegan == 1) ++runs;
        // With 60 warm frames, frames 1 to 60 of a run are left out and frame 61 is the first
        // steady one.
        const bool steady = playing && sincePlayBegan > warmFrames;
        if (steady && sites) zvbench::SetAllocationWatcher(RecordStack);
        zvbench::AllocationScope scope;
        engine.Tick(options.frameTime);
        // Read straight after the tick, so that EndFrame's allocations stay out of the figures, as
        // BeginFrame's do by coming before the scope.
        const std::uint64_t made = scope.count(), madeNew = scope.newCount();
        zvbench::SetAllocationWatcher(nullptr);
        presentation->EndFrame();
        if (playing) ++playFrames;
        // The status is checked again because the tick itself may end play; such a frame counts in
        // playFrames but not in the steady totals.
        if (!steady || Modules::statusGame != StatusGame::play) continue;  // the crash frame ends the run
        ++steadyFrames;
        steadyAllocations += made;
        steadyNew += madeNew;
        if (made > 0) ++allocatingFrames;
        mostInOneFrame = std::max<long>(mostInOneFrame, static_cast<long>(made));
    }
    std::printf("%ld frames in play in %d runs, %ld steady (from frame %ld of each run)\n", playFrames, runs, steadyFrames,
                warmFrames + 1);
    std::printf("steady frames that allocate: %ld of %ld; allocations %llu (%llu through new), at most %ld in one frame\n",
                allocatingFrames, steadyFrames, static_cast<unsigned long long>(steadyAllocations),
                static_cast<unsigned long long>(steadyNew), mostInOneFrame);
    // Shows the totals before the slow symbol lookups begin.
    std::fflush(stdout);
    if (sites) PrintSites();
    return 0;
}
