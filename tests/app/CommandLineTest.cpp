#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

namespace {

struct Outcome {
    int exitCode;
    std::string output;
};

Outcome RunGame(const std::string& args) {
    std::string command = std::string(ZV_EXECUTABLE) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 512> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace

TEST(CommandLine, ReadsEveryFlag) {
    auto parsed = ParseCommandLine({"--headless", "--seed", "42", "--frames", "90", "--report", "r.json",
                                    "--data-dir", "d", "--server", "http://127.0.0.1:9", "--script", "s.txt",
                                    "--screenshot", "shot.png", "--at-frame", "30", "--frame-time", "0.02"});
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

    auto timed = std::get<CommandLine>(ParseCommandLine({"--headless", "--seconds", "2"}));
    EXPECT_EQ(timed.FrameBudget(), 120);
}

TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"}, {"--frames", "x"}, {"--frames", "-3"}, {"--seed", "1e"}, {"--seconds", "soon"},
        {"--frame-time", "0"}, {"--bogus"}, {"stray"}, {"--frames", "5", "--seconds", "1"},
    };
    for (const auto& args : cases) {
        auto parsed = ParseCommandLine(args);
        ASSERT_TRUE(std::holds_alternative<CommandLineError>(parsed)) << args[0];
        EXPECT_FALSE(std::get<CommandLineError>(parsed).message.empty());
    }
}

TEST(Executable, BadArgumentsExitWithTwoAndOneLine) {
    Outcome out = RunGame("--headless --frames nine");
    EXPECT_EQ(out.exitCode, 2);
    EXPECT_EQ(std::count(out.output.begin(), out.output.end(), '\n'), 1) << out.output;
    EXPECT_NE(out.output.find("--frames"), std::string::npos);
}

TEST(Executable, HeadlessRunWritesItsReport) {
    auto report = std::filesystem::temp_directory_path() / ("zv-report-" + std::to_string(getpid()) + ".json");
    Outcome out = RunGame("--headless --seed 3 --frames 120 --report " + report.string());
    ASSERT_EQ(out.exitCode, 0) << out.output;
    std::ifstream in(report);
    auto json = nlohmann::json::parse(in);
    std::filesystem::remove(report);
    EXPECT_EQ(json["frames"], 120);
    EXPECT_EQ(json["seed"], 3);
    EXPECT_EQ(json["gameStatus"], "menu");
    EXPECT_NEAR(json["gameTime"].get<double>(), 2.0, 1e-3);
    EXPECT_EQ(json["modules"]["totalSkis"], 5);
    EXPECT_EQ(json["modules"]["codeHeroUse"], "001");
    EXPECT_TRUE(json["events"].is_array());
}
