/*
 * Times each frame in two parts, simulation and drawing, and keeps them for the report. The caller
 * brackets the tick with TickStarted and TickEnded, then the present with PresentStarted and
 * PresentEnded; Frame and Render run inside the tick and mark the drawing. Only PresentEnded
 * appends, which keeps the per-frame lists equally long.
 */
#include "app/FrameStats.h"

#include "app/Presentation.h"

#include <algorithm>

namespace {
// Reserved up front so that recording does not allocate inside the frames it times.
constexpr long kMostReservedFrames = 1 << 20;
}  // namespace

FrameStats::FrameStats(engine::Engine& engine, Presentation& presentation, long expectedFrames)
    : engine_(engine), presentation_(presentation) {
    // A negative expectation reserves nothing; runs beyond 1048576 frames let the vectors grow.
    const auto reserved = static_cast<std::size_t>(std::clamp(expectedFrames, 0L, kMostReservedFrames));
    simulationMs_.reserve(reserved);
    botMs_.reserve(reserved);
    inPlayFrames_.reserve(reserved);
    renderMs_.reserve(reserved);
    engine_.AddSystem(this);
}

FrameStats::~FrameStats() { engine_.RemoveSystem(this); }

void FrameStats::TickStarted() {
    drewThisTick_ = false;
    tickStart_ = Clock::now();
}

void FrameStats::Frame(float) { renderStart_ = Clock::now(); }

void FrameStats::Render() {
    // Waiting before the clock is read charges the picture's completion to drawing.
    presentation_.WaitForPicture();
    renderEnd_ = Clock::now();
    drewThisTick_ = true;
}

void FrameStats::TickEnded(double botMs, bool inPlay) {
    const auto end = Clock::now();
    bot_ = botMs;
    inPlay_ = inPlay;
    if (drewThisTick_) {
        // With Frame at 4 ms, Render done at 9 and the tick's end at 10, simulation is 4 + 1 and
        // drawing 5.
        simulation_ = Milliseconds((renderStart_ - tickStart_) + (end - renderEnd_));
        render_ = Milliseconds(renderEnd_ - renderStart_);
    } else {
        simulation_ = Milliseconds(end - tickStart_);
        render_ = 0.0;
    }
}

void FrameStats::PresentStarted() { presentStart_ = Clock::now(); }

void FrameStats::PresentEnded() {
    simulationMs_.push_back(simulation_);
    botMs_.push_back(bot_);
    inPlayFrames_.push_back(inPlay_);
    renderMs_.push_back(render_ + Milliseconds(Clock::now() - presentStart_));
}

void FrameStats::MeasureEmptyFrames(int count, const std::function<void()>& pace) {
    emptyFrameMs_.reserve(emptyFrameMs_.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // Stays outside the timed span.
        pace();
        const auto start = Clock::now();
        presentation_.PresentEmptyFrame();
        emptyFrameMs_.push_back(Milliseconds(Clock::now() - start));
    }
}

nlohmann::json FrameStats::ToJson() const {
    return {{"simulationMs", simulationMs_},
            {"botMs", botMs_},
            {"inPlay", inPlayFrames_},
            {"renderMs", renderMs_},
            {"emptyFrameMs", emptyFrameMs_}};
}
