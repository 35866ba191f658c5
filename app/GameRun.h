#pragma once
#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

// One run of the game loop as the command line asks, and its report.
class GameRun {
public:
    explicit GameRun(const CommandLine& options) : options_(options) {}

    // Runs to the end of the frame budget; returns the process exit code.
    int Run();
    const nlohmann::json& report() const { return report_; }

private:
    void PrintSummary(double wallSeconds) const;

    CommandLine options_;
    nlohmann::json report_;
};
