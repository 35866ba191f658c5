#pragma once
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <vector>

class Presentation;

// Per-frame timings for the frame benchmark (--frame-stats): the simulation, which is the
// engine's frame without its drawing, and the drawing waited for to its last pixel and
// presented. Registered after the render system, so that its hooks bracket the drawing. The
// simulation includes the bot's own time, which each frame also records apart.
class FrameStats final : public engine::EngineSystem {
public:
    FrameStats(engine::Engine& engine, Presentation& presentation, long expectedFrames);
    ~FrameStats() override;
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    // Around the engine's tick and around the present that follows it.
    void TickStarted();
    // `botMs`: the bot's share of the tick; `inPlay`: a run was in play.
    void TickEnded(double botMs, bool inPlay);
    void PresentStarted();
    void PresentEnded();

    void Frame(float) override;  // the last system's frame: the drawing starts after it
    void Render() override;      // after the render system's: waits until the picture is done

    // Frames that only clear and present, for scale; `pace` runs before each as before a frame.
    void MeasureEmptyFrames(int count, const std::function<void()>& pace);

    // {"simulationMs": [...], "botMs": [...], "inPlay": [...], "renderMs": [...], "emptyFrameMs": [...]}, one
    // entry per frame (the empty frames' own count).
    nlohmann::json ToJson() const;

private:
    using Clock = std::chrono::steady_clock;
    static double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

    engine::Engine& engine_;
    Presentation& presentation_;
    Clock::time_point tickStart_, renderStart_, renderEnd_, presentStart_;
    bool drewThisTick_ = false;
    double simulation_ = 0.0, render_ = 0.0, bot_ = 0.0;
    bool inPlay_ = false;
    std::vector<double> simulationMs_, botMs_, renderMs_, emptyFrameMs_;
    std::vector<bool> inPlayFrames_;
};
