/*
 * Checks the game's command line at two levels: the parser called directly with a list of words,
 * and the executable started through RunGame, which gives back its exit code and output. The exit
 * codes tell the outcomes apart: 0 for a good run, 1 for one that failed on its data or its
 * outputs, 2 for arguments refused beforehand, 3 for no display. The fixture-based tests go on to
 * the JSON report, where a final state and a log of events are compared with each other. A test's
 * launches share one data folder, so progress saved by the first is there for the second.
 */
#include "app/CommandLine.h"
#include "engine/core/AssetPaths.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/TempFolder.h"
#include "tests/FakeHttpServer.h"
#include "tests/app/RunGame.h"
#include "tests/app/SavedProgress.h"
#include "game/economy/Ledger.h"
#include "tools/score-server/ScoreServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <map>

// Gives each flag a value unlike the others, so a value stored in the wrong field shows up in one
// of the comparisons.
TEST(CommandLine, ReadsEveryFlag) {
    // The test makes none of the files named here, so parsing has to take the paths as plain text.
    // Whether they can be opened is tested on the executable further down.
    auto parsed = ParseCommandLine({"--headless", "--seed", "42", "--frames", "90", "--report", "r.json",
                                    "--data-dir", "d", "--server", "http://127.0.0.1:9", "--script", "s.txt",
                                    "--screenshot", "shot.png", "--at-frame", "30", "--frame-time", "0.02",
                                    "--frame-stats"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const auto& line = std::get<CommandLine>(parsed);
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.seed, 42u);
    EXPECT_EQ(line.FrameBudget(), 90);
    EXPECT_EQ(line.reportFile, "r.json");
    EXPECT_EQ(line.dataDir, "d");
    EXPECT_EQ(line.server, "http://127.0.0.1:9");
    EXPECT_EQ(line.scriptFile, "s.txt");
    EXPECT_EQ(line.screenshotFile, "shot.png");
    EXPECT_EQ(line.screenshotFrame, 30);
    EXPECT_FLOAT_EQ(line.frameTime, 0.02f);
    EXPECT_TRUE(line.frameStats);
    // Without the flag the field has to be false, or the check above would pass on a default.
    EXPECT_FALSE(std::get<CommandLine>(ParseCommandLine({"--headless"})).frameStats);

    // A length in seconds is turned into frames by the frame time. With no --frame-time that is 60
    // frames a second, so 2 seconds give 2 x 60 = 120.
    auto timed = std::get<CommandLine>(ParseCommandLine({"--headless", "--seconds", "2"}));
    EXPECT_EQ(timed.FrameBudget(), 120);

    // A human-timed bot is a bot.
    auto human = std::get<CommandLine>(ParseCommandLine({"--headless", "--bot-reaction", "0.3,0.5"}));
    EXPECT_TRUE(human.bot);
    ASSERT_TRUE(human.botReaction);
    EXPECT_FLOAT_EQ(human.botReaction->first, 0.3f);
    EXPECT_FLOAT_EQ(human.botReaction->second, 0.5f);
    EXPECT_FALSE(std::get<CommandLine>(ParseCommandLine({"--bot"})).botReaction);
}

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    // Several cases are proper numbers refused for their size. 1e19 is beyond a 64-bit signed
    // integer; inf and nan give no frame count; 1e-50 is smaller than the smallest float and would
    // become a frame time of 0. 1e9 seconds at 0.0001 s a frame would be 1e13 frames, far over a
    // 32-bit count. A reaction range needs two numbers, neither negative, the smaller first, and
    // 0.3,9 is in order but still refused for its upper end. Giving both --frames and --seconds is
    // refused as well.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-3"}, {"--seed", "1e"}, {"--seconds", "soon"},
        {"--frame-time", "0"}, {"--bogus"}, {"stray"}, {"--frames", "5", "--seconds", "1"},
        {"--seconds", "1e19"}, {"--seconds", "inf"}, {"--seconds", "nan"}, {"--frame-time", "1e-50"},
        {"--frame-time", "0.00001"}, {"--seconds", "1e9", "--frame-time", "0.0001"},
        {"--bot-reaction", "0.4"}, {"--bot-reaction", "0.5,0.3"}, {"--bot-reaction", "-0.1,0.3"},
        {"--bot-reaction", "0.3,soon"}, {"--bot-reaction", "0.3,9"}, {"--draw-every", "0"}, {"--draw-every", "x"},
    };
    for (const auto& args : cases) {
        auto parsed = ParseCommandLine(args);
        // The assertion has to be fatal: std::get on the wrong alternative throws, which would
        // hide which case was accepted by mistake.
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args[0];
        EXPECT_FALSE(std::get<CommandLineError>(parsed).message.empty());
    }
}

// An unset shell variable ("--screenshot $OUT") must not quietly mean "no picture".
TEST(CommandLine, AnEmptyValueIsRefusedForEveryFlagThatTakesOne) {
    // Walks the parser's own table of flags, so a flag added there with a value is tested here
    // without a change to this test.
    for (const CommandLineFlag& flag : CommandLineFlags()) {
        // An empty value description marks a plain switch, which has no value to leave empty.
        if (flag.value.empty()) continue;
        auto parsed = ParseCommandLine({"--headless", std::string(flag.name), ""});
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << flag.name;
        // The message has to name the flag, since a value that vanished leaves nothing else to
        // recognise the mistake by.
        EXPECT_NE(std::get<CommandLineError>(parsed).message.find(flag.name), std::string::npos)
            << std::get<CommandLineError>(parsed).message;
    }
}

TEST(Executable, BadArgumentsExitWithTwoAndOneLine) {
    TempFolder folder{"zv-args"};
    // Pairs the arguments with the word the error has to contain. The bare '' is how a shell
    // writes an argument that is present but empty.
    const std::pair<std::string, const char*> cases[] = {
        {"--frames nine", "--frames"},
        {"--seconds 1e19", "--seconds"},
        {"--script " + folder.path().string(), "--script"},  // a folder is no script
        {"--screenshot ''", "--screenshot"},
        {"--count-allocations", "--count-allocations"},  // the player's build has no counter
    };
    for (const auto& [args, named] : cases) {
        Outcome out = RunGame("--headless --data-dir " + folder.path().string() + " " + args);
        EXPECT_EQ(out.exitCode, 2) << args;
        // Exactly one line break means one complete line: a usage text or a log line printed
        // beside the error would fail here.
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
        EXPECT_NE(out.output.find(named), std::string::npos) << out.output;
    }
}

TEST(CommandLine, PicturesOutsideTheRunAreRefusedWhileParsing) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;  // empty: accepted
    };
    // Frames count from 0, so the last one that can be pictured is the budget less one. With 10
    // frames, --at-frame 10 is refused; one second is 60 frames, so 59 is accepted and 60 refused;
    // the headless default of 600 ends at 599. With --frames 0 there is no frame to picture at
    // all.
    const Case cases[] = {
        {{"--headless", "--frames", "10", "--at-frame", "3"}, "--at-frame needs --screenshot"},
        {{"--at-frame", "3"}, "--at-frame needs --screenshot"},
        {{"--headless", "--frames", "10", "--screenshot", "a.png", "--at-frame", "10"}, "past the run's end"},
        {{"--headless", "--screenshot", "a.png", "--at-frame", "600"}, "past the run's end"},  // the 600-frame demo
        {{"--frames", "0", "--screenshot", "a.png"}, "past the run's end"},
        {{"--headless", "--seconds", "1", "--screenshot", "a.png", "--at-frame", "60"}, "past the run's end"},
        {{"--gallery", "g.png", "--frames", "2"}, "--gallery needs at least 3 frames"},
        {{"--gallery", "g.png", "--at-frame", "1"}, "--gallery takes its own"},
        {{"--headless", "--screenshot", "a.png", "--at-frame", "599"}, ""},
        {{"--headless", "--seconds", "1", "--screenshot", "a.png", "--at-frame", "59"}, ""},
        {{"--screenshot", "a.png", "--at-frame", "5000"}, ""},  // a window runs until it is closed
        {{"--gallery", "g.png"}, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseCommandLine(c.args);
        const auto* error = std::get_if<CommandLineError>(&parsed);
        if (std::string(c.reason).empty()) {
            // The streamed text is evaluated only when the expectation fails, which is when error
            // is not null, so the dereference is sound.
            EXPECT_FALSE(error) << c.args.back() << ": " << error->message;
        } else {
            // Fatal because the next line reads through the pointer.
            ASSERT_TRUE(error) << c.reason;
            EXPECT_NE(error->message.find(c.reason), std::string::npos) << error->message;
        }
    }
}

TEST(CommandLine, HelpAndVersionWinWhereverTheyStand) {
    // In two of the cases the mistake stands before the help flag, so the parser can't simply
    // return at the first bad argument it meets.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--help"}, {"-h"}, {"--headless", "--seed", "3", "--help"}, {"--frames", "x", "-h"}, {"--bogus", "--help"}}) {
        const auto parsed = ParseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << args.front();
        EXPECT_TRUE(std::get<CommandLine>(parsed).help) << args.front();
    }
    const auto version = ParseCommandLine({"--headless", "--version"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(version));
    EXPECT_TRUE(std::get<CommandLine>(version).version);
}

TEST(Executable, HelpExplainsFlagsScenesScriptsAndExitCodes) {
    // The bad --frames value would end with code 2 on its own; asking for help turns the same line
    // into a success.
    const Outcome help = RunGame("--headless --frames nine --help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    // The samples come from different parts of the help: flags with their value names, a default,
    // scene names, script commands and the table of exit codes. The last one ties the documented
    // code 2 to what the other tests expect.
    for (const char* mentioned : {"--track-scene NAME", "--at-frame N", "--assets DIR", "default 0", "runner-test",
                                  "gallery", "at SECONDS doubletap", "at SECONDS screenshot FILE.png", "Exit codes",
                                  "  2  bad arguments"})
        EXPECT_NE(help.output.find(mentioned), std::string::npos) << mentioned;
    // Every line fits a terminal.
    std::size_t longest = 0;
    // Measures the text line by line: start is the first character of a line and end its line
    // break.
    for (std::size_t start = 0, end; start < help.output.size(); start = end + 1) {
        end = help.output.find('\n', start);
        // A last line without a line break ends at the end of the text. If end stayed npos, end +
        // 1 would wrap round to 0 and the loop would start again for ever.
        if (end == std::string::npos) end = help.output.size();
        longest = std::max(longest, end - start);
    }
    // The length is counted in bytes, so a character outside ASCII counts as more than one column.
    EXPECT_LE(longest, 100u);

    const Outcome version = RunGame("--version");
    EXPECT_EQ(version.exitCode, 0);
    // rfind with position 0 can match at the very start alone, so this checks a prefix without
    // searching the rest.
    EXPECT_EQ(version.output.rfind("zorbavel ", 0), 0u) << version.output;
}

// Every file a run writes is checked before it starts, and a picture or report lost on the way
// fails the run; each says so in one line, with the reason.
TEST(Executable, UnwritableOutputsFailTheRunInOneLine) {
    TempFolder folder{"zv-outputs"};
    const std::string dir = folder.path().string();
    // This script's picture has no folder to go into. The mistake can be found before the run, and
    // is reported by script name and line as lost.txt:1.
    std::ofstream(folder.path() / "lost.txt") << "at 0 screenshot /nonexistent/s.png\n";
    // This one can be written, but falls due at 100 s, while the run using it lasts 3 frames,
    // about 0.05 s. It fails for a picture never taken, not for a bad path.
    std::ofstream(folder.path() / "late.txt") << "at 100 screenshot " << dir << "/late.png\n";
    struct Case {
        std::string args;
        int exitCode;
        std::vector<std::string> named;
    };
    // Code 2 means refused before the run, code 1 means lost during it. /dev/full is the Linux
    // device that opens for writing but fails writes as a full disk would, so it gets past the
    // early check. The two spellings both and ./both are one file, so the clash has to be found by
    // comparing where the paths lead, not their text. A picture taken by a script counts in that
    // comparison too.
    const Case cases[] = {
        {"--frames 3 --screenshot /nonexistent/x.png", 2, {"--screenshot", "/nonexistent/x.png", "No such file"}},
        {"--gallery /nonexistent/g.png", 2, {"--gallery", "/nonexistent/g.png", "No such file"}},
        {"--frames 3 --report /nonexistent/r.json", 2, {"--report", "No such file"}},
        {"--frames 3 --report " + dir, 2, {"--report", "folder"}},
        {"--frames 3 --script " + dir + "/lost.txt", 2, {"lost.txt:1", "/nonexistent/s.png"}},
        // Writable when the run starts, full when the picture comes.
        {"--frames 3 --screenshot /dev/full --at-frame 2", 1, {"/dev/full", "not saved"}},
        {"--frames 3 --report /dev/full", 1, {"--report", "/dev/full", "not written"}},
        {"--frames 3 --script " + dir + "/late.txt", 1, {"late.txt:1", "ended before its screenshot"}},
        {"--frames 3 --scene Nowhere", 2, {"Nowhere", "Splash", "runner-test", "gallery"}},
        {"--frames 3 --track-scene moon", 2, {"moon", "city", "harbour", "goldRush"}},
        // The report, written last, would take the picture's place.
        {"--frames 3 --screenshot " + dir + "/both --report " + dir + "/./both",
         2,
         {"--screenshot", "--report", "both"}},
        {"--frames 3 --script " + dir + "/late.txt --report " + dir + "/late.png", 2, {"late.txt:1", "--report"}},
    };
    for (const Case& c : cases) {
        // The saved data goes into a subfolder, apart from the scripts and outputs that the cases
        // name in the folder itself.
        const Outcome out = RunGame("--headless --data-dir " + dir + "/data " + c.args);
        EXPECT_EQ(out.exitCode, c.exitCode) << c.args << "\n" << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << c.args << "\n" << out.output;
        for (const std::string& named : c.named) EXPECT_NE(out.output.find(named), std::string::npos) << named << "\n" << out.output;
    }
}

TEST(Executable, AWindowWhereThereIsNoDisplayStopsAtOnceSayingSo) {
    TempFolder folder{"zv-display"};
    // Put in front of the command, env -u removes these variables for the started game alone; the
    // test process keeps its own.
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    struct Case {
        std::string environment, args;
        int exitCode;
        const char* said;
    };
    // The second case has two things wrong, no display and an unknown track scene, and has to
    // report the scene with code 2. The display is thus looked for after the arguments have been
    // checked.
    const Case cases[] = {
        // SDL alone would fall back to a window nobody sees, and a run without --frames would never end.
        {noDisplay, "--frames 30", 3, "--headless"},
        {noDisplay, "--frames 30 --track-scene moon", 2, "moon"},  // the arguments first
        // An invisible window asked for by name still draws.
        {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ", "--frames 30", 0, ""},
    };
    for (const Case& c : cases) {
        const Outcome out = RunGame("--data-dir " + folder.path().string() + " " + c.args, c.environment);
        EXPECT_EQ(out.exitCode, c.exitCode) << c.args << "\n" << out.output;
        EXPECT_NE(out.output.find(c.said), std::string::npos) << out.output;
    }
}

// A fresh data folder per test, removed afterwards.
class HeadlessRun : public ::testing::Test {
protected:

    // Every move the bot counts is in the log, as a player's would be, and no more.
    static void ExpectTheBotsMovesLogged(const nlohmann::json& json) {
        // Indexing the map creates a missing command with a count of 0, so a bot that never rolled
        // compares 0 with 0 instead of failing.
        std::map<std::string, int> moves;
        for (const auto& e : json["events"])
            if (e["event"] == "move") ++moves[e["command"].get<std::string>()];
        const auto& bot = json["bot"];
        // The bot keeps one count for lane changes, while the log has a command for either
        // direction: 7 left and 5 right have to match 12.
        EXPECT_EQ(moves["left"] + moves["right"], bot["laneChanges"].get<int>());
        EXPECT_EQ(moves["up"], bot["jumps"].get<int>());
        EXPECT_EQ(moves["down"], bot["rolls"].get<int>());
        // Not an equality like the others: a hoverboard command may go without a ride, but a ride
        // without a command fails.
        EXPECT_GE(moves["hoverboard"], bot["boardsRidden"].get<int>());
    }

    // Starts the game headless in the test's folder, expects success and returns the parsed
    // report. A second call overwrites the report but finds the saved progress of the first. Tests
    // that expect a failure call RunGame themselves.
    nlohmann::json Run(const std::string& args) {
        const auto report = dataDir / "report.json";
        Outcome out = RunGame("--headless --data-dir " + dataDir.string() + " --report " + report.string() + " " + args);
        // A fatal assertion can't be used in a function that returns a value, so after a bad exit
        // code the function still goes on to read the report.
        EXPECT_EQ(out.exitCode, 0) << out.output;
        std::ifstream in(report);
        // The false turns exceptions off: a missing or broken report comes back as a discarded
        // value instead of throwing from the parser.
        return nlohmann::json::parse(in, nullptr, false);
    }

    TempFolder folder{"zv-run"};
    // Has to stay declared after folder: members are initialised in the order of their
    // declaration, and this one is bound to folder's path.
    const std::filesystem::path& dataDir = folder.path();
};

TEST_F(HeadlessRun, StartsThroughTheLoadingScreenWithFirstLaunchDefaults) {
    // 360 frames at 60 a second are 6 s of game time, long enough to pass through the splash and
    // the loading screen to the menu.
    auto json = Run("--seed 3 --frames 360");
    EXPECT_EQ(json["frames"], 360);
    EXPECT_EQ(json["seed"], 3);
    EXPECT_EQ(json["gameStatus"], "menu");
    EXPECT_EQ(json["scene"], "MainGame");
    // Compared with a tolerance, since a sixtieth of a second has no exact binary value and the
    // sum need not come to exactly 6.
    EXPECT_NEAR(json["gameTime"].get<double>(), 6.0, 1e-3);
    std::vector<std::string> scenes;
    for (const auto& event : json["events"])
        if (event["event"] == "scene") scenes.push_back(event["scene"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Loading", "MainGame"}));

    const auto& m = json["modules"];
    EXPECT_EQ(m["totalCoin"], 0);
    EXPECT_EQ(m["totalKey"], 0);
    EXPECT_EQ(m["totalSkis"], 5);
    EXPECT_EQ(m["totalHeadStart"], 3);
    EXPECT_EQ(m["totalScore"], 100.0);
    EXPECT_EQ(m["codeHeroUse"], "001");
    EXPECT_EQ(m["codeSkisUse"], "001");
    EXPECT_EQ(m["totalUseGame"], 1);
}

TEST_F(HeadlessRun, LaterLaunchesCountAndHandEditedValuesReadAsDefaults) {
    // The first launch creates the store with its default values; its report isn't needed.
    Run("--frames 360");
    {
        // Edit one plain copy behind the game's back.
        auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
        // Makes sure the entry exists with its usual value before it is changed. If the key had
        // another name, the edit would touch nothing the game reads and the test would pass for
        // the wrong reason.
        ASSERT_EQ(store->GetString("SaveCheckInviteFB", ""), "5000");
        store->SetString("SaveCheckInviteFB", "9000");
        store->SetString("SaveSkis", "77");
        // The next launch is another process and sees what has reached the file, so the edits are
        // flushed and the store goes out of scope before it starts.
        store->Flush();
    }
    auto json = Run("--frames 360");
    // The count of 2 shows that the rest of the store was still read: the defaults below come from
    // refusing the two edited values, not from starting over with an empty store.
    EXPECT_EQ(json["modules"]["totalUseGame"], 2);
    EXPECT_EQ(json["modules"]["coinMaxInvite"], 5000);
    EXPECT_EQ(json["modules"]["totalSkis"], 5);
}

TEST_F(HeadlessRun, ServerSettingGivesEveryEndpointItsAddress) {
    // The auto copies the modules out of the temporary report. A reference here would dangle as
    // soon as the statement ended. The /zv part of the address has to stay in front of each
    // script's name.
    const auto m = Run("--frames 5 --server http://127.0.0.1:9/zv")["modules"];
    EXPECT_EQ(m["linkPost"], "http://127.0.0.1:9/zv/PostScoreZorbavel.php");
    EXPECT_EQ(m["linkGetCountry"], "http://127.0.0.1:9/zv/GetScoreCountryZorbavel.php");
    EXPECT_EQ(m["linkGetChallenge"], "http://127.0.0.1:9/zv/GetChallenge.php");
}

TEST_F(HeadlessRun, TheDaysMissionAndChallengeArriveFromTheServerAndStayAcceptedWithoutIt) {
    // The third field of the challenge, CAT, is the word to collect; it comes back as separate
    // letters in the last check.
    const std::string mission = "41;x;2;5;0;500", challenge = "17;x;CAT;1;10,20";
    std::string addressGone;
    {
        // The server lives in this inner block, so it is gone before the second launch. Its
        // answers are set up before the first launch asks for them.
        zvtest::FakeHttpServer server;
        server.On("/GetMissions.php", zvtest::FakeAnswer::Text(200, mission));
        server.On("/GetChallenge.php", zvtest::FakeAnswer::Text(200, challenge));
        const auto json = Run("--frames 400 --server " + server.Url("/"));
        std::vector<std::string> goals;
        // Joins goal and state into one text, so a single comparison checks which goals came,
        // their states and their order.
        for (const auto& event : json["events"])
            if (event["event"] == "goal") goals.push_back(event["goal"].get<std::string>() + " " + event["state"].get<std::string>());
        EXPECT_EQ(goals, (std::vector<std::string>{"missions offered", "missions accepted", "challenge offered",
                                                   "challenge accepted"}));
        EXPECT_EQ(json["modules"]["dataMissionsUse"], mission);
        EXPECT_EQ(json["modules"]["dataChallengeUse"], challenge);
        // The address is copied out while the server still exists; the second launch is then
        // pointed at the same place with nobody there.
        addressGone = server.Url("/");
    }
    // The next launch, with the server gone: both are still the player's, no fetch needed.
    const auto json = Run("--frames 400 --server " + addressGone);
    EXPECT_EQ(json["modules"]["dataMissionsUse"], mission);
    EXPECT_EQ(json["modules"]["dataChallengeUse"], challenge);
    EXPECT_EQ(json["modules"]["totalItemMissions"], 5);
    // Keeping the raw text would not be enough: the second launch has to take the saved challenge
    // apart again, so that CAT gives its three letters.
    EXPECT_EQ(json["modules"]["listTextRequire"], (std::vector<std::string>{"C", "A", "T"}));
}

TEST_F(HeadlessRun, FrameStatsTimeEveryFrameDrawnOffScreenAndEmptyFramesForScale) {
    const auto json = Run("--scene runner-test --frames 12 --frame-stats");
    EXPECT_EQ(json["presentation"].get<std::string>().rfind("off-screen", 0), 0u) << json["presentation"];
    EXPECT_GT(json["render"]["drawCalls"].get<int>(), 0);
    const auto& stats = json["frameStats"];
    // One entry for each of the 12 frames. The sizes are fatal checks because the loop below would
    // pass over an empty series without testing anything.
    ASSERT_EQ(stats["simulationMs"].size(), 12u);
    ASSERT_EQ(stats["renderMs"].size(), 12u);
    // The empty frames are a yardstick of their own, 60 of them however long the run is.
    ASSERT_EQ(stats["emptyFrameMs"].size(), 60u);
    for (const char* series : {"simulationMs", "renderMs", "emptyFrameMs"})
        for (const auto& ms : stats[series]) {
            // The limits are wide on purpose: above zero shows that something was timed, and below
            // a minute catches a wrong unit or an unset clock without depending on the machine's
            // speed.
            EXPECT_GT(ms.get<double>(), 0.0) << series;
            EXPECT_LT(ms.get<double>(), 60'000.0) << series;
        }

    EXPECT_FALSE(Run("--frames 3").contains("frameStats"));
}

// The frames of a bot's run are marked in play, and the bot's own share of each is timed apart.
TEST_F(HeadlessRun, FrameStatsOfABotRunTimeTheBotApart) {
    // 90 frames of 0.05 s are 4.5 s of game time, enough for the bot to leave the menu, as the
    // first and last marks show.
    const auto json = Run("--scene MainGame --bot --frames 90 --frame-time 0.05 --frame-stats");
    const auto& stats = json["frameStats"];
    ASSERT_EQ(stats["inPlay"].size(), 90u);
    ASSERT_EQ(stats["botMs"].size(), 90u);
    EXPECT_FALSE(stats["inPlay"][0].get<bool>());  // the bot taps to play after a moment
    EXPECT_TRUE(stats["inPlay"][89].get<bool>());
    for (std::size_t i = 0; i < 90; ++i) {
        const double bot = stats["botMs"][i].get<double>();
        EXPECT_GT(bot, 0.0) << i;
        // The bot's time is a part of the simulation time of the same frame, so it has to be
        // smaller, not merely close.
        EXPECT_LT(bot, stats["simulationMs"][i].get<double>()) << i;
    }
    // Without a bot the series is still there, with zeros, so a reader of the report can line it
    // up with the other series.
    EXPECT_EQ(Run("--scene MainGame --frames 3 --frame-stats")["frameStats"]["botMs"][2].get<double>(), 0.0);  // no bot
}

TEST_F(HeadlessRun, APictureDrawsOnlyTheFramesItNeeds) {
    const auto shot = dataDir / "shot.png", early = dataDir / "early.png", late = dataDir / "late.png";
    // The times are in seconds of the run: 120 frames last 2 s, so both pictures fall due before
    // it ends.
    std::ofstream(dataDir / "shots.txt") << "at 0.5 screenshot " << early.string() << "\nat 1.5 screenshot " << late.string() << "\n";
    struct Case {
        std::string args;
        int framesDrawn;
        std::vector<std::filesystem::path> pictures;
    };
    // Drawing follows what is asked for: one picture draws one frame, two draw two, and none draw
    // none. With --draw-every 5, 12 frames draw numbers 0, 5 and 10, which makes 3.
    const Case cases[] = {
        {"--scene runner-test --frames 120 --screenshot " + shot.string() + " --at-frame 100", 1, {shot}},
        {"--scene runner-test --frames 120 --script " + (dataDir / "shots.txt").string(), 2, {early, late}},
        {"--scene runner-test --frames 12 --draw-every-frame", 12, {}},
        {"--scene runner-test --frames 12 --draw-every 5", 3, {}},
        {"--scene runner-test --frames 12", 0, {}},
    };
    for (const Case& c : cases) {
        const auto json = Run(c.args);
        EXPECT_EQ(json["render"]["framesDrawn"], c.framesDrawn) << c.args;
        EXPECT_GT(json["render"]["drawCalls"].get<int>(), 0) << c.args;  // the frames not drawn are counted
        for (const auto& picture : c.pictures) {
            // A size above 1000 bytes rules out a file that was created but never filled.
            EXPECT_GT(std::filesystem::file_size(picture), 1000u) << picture;
            std::filesystem::remove(picture);
        }
    }
}

TEST_F(HeadlessRun, ABrokenTrackCatalogueStopsStartUpNamingTheEntry) {
    const std::filesystem::path assets = dataDir / "assets";
    // The catalogue is broken in a copy, so the real assets stay as they are for the other tests.
    std::filesystem::copy(engine::AssetPaths::Root(), assets, std::filesystem::copy_options::recursive);
    struct Case {
        const char* json;
        const char* named;
    };
    // The first catalogue is sound on its own but its scene lists a template, Z09, that isn't
    // defined. The second has an obstacle of an unknown kind. The error has to name the culprit in
    // both.
    const Case cases[] = {
        {R"({"templates": [{"codeTerrain": "A01", "lengthTerrain": 40}],
             "scenes": [{"name": "city", "listTerrain": ["A01", "Z09"]}]})",
         "'Z09'"},
        {R"({"templates": [{"codeTerrain": "A01", "lengthTerrain": 40,
                            "obstacles": [{"kind": "spaceship", "lane": 0, "z": 0}]}],
             "scenes": [{"name": "city", "listTerrain": ["A01"]}]})",
         "spaceship"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        std::filesystem::remove_all(assets / "track");
        std::filesystem::create_directories(assets / "track");
        std::ofstream(assets / "track" / "catalogue.json") << c.json;
        // The started game inherits the variable. It is removed straight after the launch, ahead
        // of the checks, so that later tests in this process don't run on the broken copy.
        setenv("ZORBAVEL_ASSETS", assets.c_str(), 1);
        Outcome out = RunGame("--headless --frames 5 --data-dir " + dataDir.string());
        unsetenv("ZORBAVEL_ASSETS");
        // Code 1 and not 2: the arguments are right, it is the data that can't be used.
        EXPECT_EQ(out.exitCode, 1) << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
        EXPECT_NE(out.output.find("catalogue.json"), std::string::npos) << out.output;
        EXPECT_NE(out.output.find(c.named), std::string::npos) << out.output;
    }
}

TEST_F(HeadlessRun, ABrokenShopPriceStopsStartUpNamingTheEntry) {
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::copy(engine::AssetPaths::Root(), assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "shop.json");
    // The price of headStart is a word where a number belongs; the other entries are numbers, so
    // the message can have one cause.
    std::ofstream(assets / "shop.json") << R"({"items": {"hoverboard": 2000, "chestBox": 2500, "headStart": "free",
        "scoreBooster": 3000}, "upgradeMaxCost": 256000, "coinPackages": [1, 2, 3], "keyPackages": [1, 2, 3]})";
    // Here the folder is given by --assets instead of the environment variable used for the track
    // catalogue.
    Outcome out = RunGame("--headless --frames 5 --data-dir " + dataDir.string() + " --assets " + assets.string());
    EXPECT_EQ(out.exitCode, 1) << out.output;
    EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    // The message gives the file and the path of the entry inside it, so the price can be found
    // without searching.
    EXPECT_NE(out.output.find("shop.json: items.headStart"), std::string::npos) << out.output;
}

// The splash needs no track, so the game's own start shows its first frame before it reads the
// catalogue; a broken one still stops start-up in one line. A track scene to check reads it first.
TEST_F(HeadlessRun, TheCatalogueIsReadOnceTheSplashShows) {
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::copy(engine::AssetPaths::Root(), assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(assets / "track");
    std::filesystem::create_directories(assets / "track");
    std::ofstream(assets / "track" / "catalogue.json") << R"({"templates": [], "scenes": [{"name": "city", "listTerrain": ["Z09"]}]})";
    // The order of start-up matters for a window, so the game runs with one that SDL draws off
    // screen and with OpenAL's null output for sound.
    const std::string window = "SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null ZORBAVEL_ASSETS=" + assets.string() + " ";
    const auto picture = dataDir / "splash.png";
    // A picture of frame 0 is the evidence: it can exist only if the first frame was drawn before
    // the catalogue stopped the start.
    const std::string splash = "--frames 30 --screenshot " + picture.string() + " --at-frame 0 ";
    struct Case {
        std::string args;
        bool splashShown;
    };
    const Case cases[] = {
        {splash, true},
        {splash + "--track-scene city", false},
        {"--headless --frames 0", false},  // no first frame to wait for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Removes the picture of the case before; otherwise the existence check below would find
        // it and the second case would fail.
        std::filesystem::remove(picture);
        Outcome out = RunGame(c.args + " --data-dir " + (dataDir / "data").string(), window);
        EXPECT_EQ(out.exitCode, 1) << out.output;
        EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
        EXPECT_NE(out.output.find("'Z09'"), std::string::npos) << out.output;
        // In the first case the picture exists although the launch ended with code 1, so it was
        // saved before the failure.
        EXPECT_EQ(std::filesystem::exists(picture), c.splashShown);
    }
}

TEST_F(HeadlessRun, TheGamesOwnServerReadsItsCataloguesFromTheAssetFolder) {
    const std::filesystem::path assets = dataDir / "assets";
    std::filesystem::copy(engine::AssetPaths::Root(), assets, std::filesystem::copy_options::recursive);
    std::filesystem::remove(assets / "server" / "missions.txt");
    // With a single mission in the list, the one served is known whatever the day.
    std::ofstream(assets / "server" / "missions.txt") << "only1;0;3;0;200\n";
    for (const std::string& choice : {std::string("ZORBAVEL_ASSETS"), std::string("--assets")}) {
        SCOPED_TRACE(choice);
        // An accepted mission is kept between launches. Without a fresh folder the second round
        // could show the mission saved by the first and prove nothing about its own way of
        // choosing the assets.
        std::filesystem::remove_all(dataDir / "data");
        if (choice == "ZORBAVEL_ASSETS") setenv("ZORBAVEL_ASSETS", assets.c_str(), 1);
        const auto json = Run("--frames 400 --data-dir " + (dataDir / "data").string() +
                              (choice == "--assets" ? " --assets " + assets.string() : ""));
        // Done in both rounds, since removing a variable that isn't set does no harm.
        unsetenv("ZORBAVEL_ASSETS");
        EXPECT_EQ(json["modules"]["dataMissionsUse"].get<std::string>().rfind("only1;", 0), 0u) << json["modules"]["dataMissionsUse"];
    }
}

TEST_F(HeadlessRun, UnknownSceneIsABadArgument) {
    // Starts the game directly because the fixture's Run expects exit code 0.
    Outcome out = RunGame("--headless --frames 5 --data-dir " + dataDir.string() + " --scene Nowhere");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_NE(out.output.find("Nowhere"), std::string::npos);
}

TEST_F(HeadlessRun, ABotRunStreamsTheTrackScoresAndCreatesNothingWhileRunning) {
    auto json = Run("--bot --seed 3 --seconds 120");
    const auto& track = json["track"];
    EXPECT_GT(track["segmentsPlaced"].get<int>(), 40);
    EXPECT_GT(track["segmentsRetired"].get<int>(), 40);
    EXPECT_GE(track["poolInstances"].get<int>(), 80);
    EXPECT_EQ(track["instancesCreatedDuringRun"], 0);
    EXPECT_GT(track["speedGame"].get<double>(), 0.78);
    EXPECT_GE(json["bot"]["runsStarted"].get<int>(), 1);
    // The score of every run, ended or still going: two minutes of running, whatever the bot
    // stumbled over on the way.
    double score = json["modules"]["scorePlayer"].get<double>();
    int placed = 0, retired = 0, powerUps = 0, coins = 0;
    for (const auto& event : json["events"]) {
        // The comparison gives true or false, which adds 1 or 0 to the count.
        placed += event["event"] == "segmentPlaced";
        retired += event["event"] == "segmentRetired";
        powerUps += event["event"] == "powerUpStart";
        coins += event["event"] == "pickUp" && event["kind"] == "coin";
        // The report holds the score of the current run, so the scores of those already ended are
        // added from the log.
        if (event["event"] == "runEnded") score += event["score"].get<double>();
    }
    EXPECT_GT(score, 1500.0);
    EXPECT_GT(coins, 50);
    // Nothing is made while running: not per coin, segment or frame, nor for a power-up's
    // model, panel or "+N", a letter or a booster button.
    EXPECT_GE(powerUps, 3);
    EXPECT_EQ(track["objectsCreatedDuringRun"].get<int>(), 0);
    // The report's counters and the event log have to agree exactly, so neither can miss a
    // segment.
    EXPECT_EQ(placed, track["segmentsPlaced"].get<int>());
    EXPECT_EQ(retired, track["segmentsRetired"].get<int>());
}

TEST_F(HeadlessRun, TheBotTakesCoinsAndFlightsAndEachRunPaysItsCoinsIntoTheTotal) {
    // Offline (a server nobody answers at): the day's goals would put their items on this
    // seed's track in place of the flights it is chosen for.
    const auto json = Run("--bot --seed 3 --seconds 360 --server http://127.0.0.1:1/");
    int coins = 0, runCoins = 0, paid = 0, runs = 0, bonus = 0, boxCoins = 0;
    std::map<std::string, int> started, ended;
    for (const auto& e : json["events"]) {
        const std::string kind = e.value("kind", "");
        // Adds up what the ledger logged by source, so that the final total can be rebuilt from
        // its parts below.
        if (e["event"] == "stock" && e["source"] == "first run") bonus += e["delta"].get<int>();
        if (e["event"] == "stock" && e["source"] == "mysteryBox" && kind == "coins") boxCoins += e["delta"].get<int>();
        // The comma keeps both increments under the one if. Coins counts the whole session,
        // runCoins the current run.
        if (e["event"] == "pickUp" && kind == "coin") ++coins, ++runCoins;
        if (e["event"] == "powerUpStart") ++started[kind];
        if (e["event"] == "powerUpEnd") ++ended[kind];
        if (e["event"] == "runEnded") {
            // The log is in order of time, so the coins picked up since the last end belong to
            // this run. After 30 coin events the end has to say 30, and the count starts again
            // from 0. Coins of a run still going at the end of the session are in neither paid nor
            // the total.
            EXPECT_EQ(e["coins"].get<int>(), runCoins) << "run " << runs;
            paid += e["coins"].get<int>();
            runCoins = 0;
            ++runs;
        }
    }
    EXPECT_GT(coins, 50);
    ASSERT_GE(runs, 1);
    // An exact sum, so a second payment after a later lost run would show as 10000.
    EXPECT_EQ(bonus, 5000);  // the first lost run's, once
    // A fresh store: only what the runs paid, and the coins their mystery boxes held.
    EXPECT_EQ(json["modules"]["totalCoin"].get<int>(), paid + bonus + boxCoins);
    // Every flying power-up, each begun and ended: the jetpack, the hoverbike (its head start)
    // and the trampoline.
    for (const char* kind : {"jetpack", "hoverbike", "trampoline"}) {
        // A kind that never occurred reads as 0 from the map and fails the check.
        EXPECT_GE(started[kind], 1) << kind;
        EXPECT_GE(ended[kind], 1) << kind;
    }
    EXPECT_GE(json["bot"]["powerUpLaneChanges"].get<int>(), 1);
    EXPECT_GE(json["bot"]["headStarts"].get<int>(), 1);
    ExpectTheBotsMovesLogged(json);
}

// The human-timed bot plays on its own reflexes alone: no board, no head start, no detour for
// a power-up, and its runs still end and start again. On this seed a run ends while a move
// waits for its reaction time: that move is never made, so it is neither logged nor counted.
TEST_F(HeadlessRun, TheHumanTimedBotRidesNoBoardAndChasesNoPowerUp) {
    // The reaction range alone switches the bot on, so --bot isn't needed.
    const auto json = Run("--bot-reaction 0.3,0.5 --seed 4 --seconds 240");
    ExpectTheBotsMovesLogged(json);
    const auto& bot = json["bot"];
    EXPECT_GE(bot["runsStarted"].get<int>(), 2);
    // Shows that the bot really played; a bot that did nothing would meet the three zeros below as
    // well.
    EXPECT_GE(bot["jumps"].get<int>() + bot["rolls"].get<int>() + bot["laneChanges"].get<int>(), 10);
    EXPECT_EQ(bot["boardsRidden"].get<int>(), 0);
    EXPECT_EQ(bot["headStarts"].get<int>(), 0);
    EXPECT_EQ(bot["powerUpLaneChanges"].get<int>(), 0);
}

// The bot leaves a run's end as a player does: it answers the offer to continue (taking it now
// and then while its keys pay for it), closes the first run's bonus, taps the new-best page,
// leaves the results page by its home button and plays on; the game never lacks a page to open.
TEST_F(HeadlessRun, TheHumanTimedBotWalksThroughThePagesAfterItsRunsAndPlaysOn) {
    // Saves 40 keys into this test's folder before the launch, so that the bot can pay for the
    // continues expected below.
    WithSavedProgress(dataDir, [] {
        Modules::totalKey = 40;
        Ledger::Save(&Modules::totalKey);
    });
    const auto report = dataDir / "report.json";
    // Calls RunGame directly because the output is needed as well, to look for the complaint about
    // a missing page.
    const Outcome out = RunGame("--headless --bot --bot-reaction 0.3,0.5 --seed 3 --seconds 400 --data-dir " +
                                dataDir.string() + " --report " + report.string());
    ASSERT_EQ(out.exitCode, 0) << out.output;
    EXPECT_EQ(out.output.find("the page to open is missing"), std::string::npos) << out.output;
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::string> pages;
    int paid = 0, revived = 0, boxesTaken = 0, boxesOpened = 0;
    for (const auto& e : json["events"]) {
        // Drops a page logged twice in a row: home, home, start becomes home, start. The search
        // below needs the pages side by side, so a repeat would break the match.
        if (e["event"] == "page" && (pages.empty() || pages.back() != e["page"])) pages.push_back(e["page"]);
        if (e["event"] == "pickUp" && e["kind"] == "mysteryBox") ++boxesTaken;
        if (e["event"] == "stock" && e["source"] == "mysteryBox") ++boxesOpened;
        // Both the sum and the count belong to the if, joined by the comma. The keys paid are
        // taken from the log, since the price of a continue isn't assumed here.
        if (e["event"] == "revive") paid += e["keysPaid"].get<int>(), ++revived;
    }
    // On this seed the first lost run has collected a mystery box: the bot opens it after the best.
    const std::vector<std::string> firstEnd = {"run",     "gameOver",    "saveMe", "bonusFirstBox", "highScore",
                                               "openBox", "achievement", "home",   "start",         "run"};
    // std::search looks for the pages as one unbroken stretch, so a page appearing between two of
    // them fails the test, not just a wrong order.
    EXPECT_NE(std::search(pages.begin(), pages.end(), firstEnd.begin(), firstEnd.end()), pages.end())
        << ::testing::PrintToString(pages);
    EXPECT_GE(json["bot"]["runsStarted"].get<int>(), 2);
    EXPECT_GE(revived, 1);
    // The bot's own count and the game's log have to agree: a continue the bot asked for has to
    // have revived the runner.
    EXPECT_EQ(json["bot"]["continuesTaken"].get<int>(), revived);
    // Each box opened paid one prize; a box of the run still going when the time ran out waits.
    EXPECT_GE(boxesOpened, 1);
    EXPECT_LE(boxesOpened, boxesTaken);
    // Every key spent went on a continue; the runs may have picked more up.
    EXPECT_GE(json["modules"]["totalKey"].get<int>(), 40 - paid);
}

TEST_F(HeadlessRun, AFreshGamePostsItsRunToItsOwnServerWhoseDatabaseListsItAfterwards) {
    const auto json = Run("--bot --seed 8 --seconds 400");
    const auto& events = json["events"];
    const auto ended = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "runEnded"; });
    ASSERT_NE(ended, events.end()) << "the bot's first run should end within 400 s";
    // The search starts at the end of the first run, so a post made before it doesn't count.
    const auto posted = std::find_if(ended, events.end(), [](const auto& e) {
        return e["event"] == "server" && e["endpoint"] == "PostScoreZorbavel.php";
    });
    ASSERT_NE(posted, events.end()) << "the reset after the run posts the new best";
    EXPECT_EQ((*posted)["outcome"], "accepted");
    // The report gives the score as a fraction-bearing number, while the server lists a whole one,
    // so it is rounded before the comparison.
    const long best = std::lrint(json["modules"]["totalScore"].get<double>());
    // A fresh store starts with a best of 100, so anything not above it would mean that the bot
    // set no new best.
    ASSERT_GT(best, 100);

    // The reference server on the game's database, on its own, lists that best.
    scoreserver::ScoreServer::Options options;
    // Opens the database file that the game's own server left in the data folder. The game has
    // exited by now, so what is read back is what it stored on disk.
    options.db = (dataDir / "scores.db").string();
    options.log = [](std::string_view) {};
    std::string error;
    auto server = scoreserver::ScoreServer::Start(options, &error);
    ASSERT_TRUE(server) << error;
    httplib::Client client("127.0.0.1", server->port());
    const auto answer = client.Post("/GetScoreZorbavel.php", "table=useZorbavel&limit=30",
                                    "application/x-www-form-urlencoded");
    // The result is empty when the request itself failed, and the next line reads through it.
    ASSERT_TRUE(answer);
    // Compares the whole answer, so the table has to hold a single row with the final best, even
    // if several runs of the session posted a score.
    EXPECT_EQ(answer->body, "No name;Null;" + std::to_string(best) + "\n");
}
