#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

// One line on a terminal that says how far long work has got and how long it has left,
// rewritten in place a few times a second. It stays quiet for work that ends within a few
// seconds; whoever makes one gives it a writer only when standard error is a terminal, so logs,
// pipes and tests never see it.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;
    using Writer = std::function<void(std::string_view)>;

    // `what` names the work ("zorbavel", "frame_bench"), `unit` what is counted ("frames").
    ProgressLine(std::string what, std::string unit, long total, Writer write, Clock::time_point started);
    // A writer to standard error when it is a terminal, else none (the line stays quiet).
    static Writer TerminalWriter();
    bool shows() const { return static_cast<bool>(write_); }  // has a writer

    // Whether a line is to be shown now: never without a writer, nor in the first seconds, nor
    // sooner than kEvery after the last one. Cheap enough for every frame.
    bool Due(Clock::time_point now) const;
    // Shows that `done` of the total are finished; `detail` is added ("12 s of game time").
    void Show(long done, std::string_view detail, Clock::time_point now);
    // Clears the line, if one was shown, so that what follows starts on a clean line.
    void Finish();

    static constexpr std::chrono::milliseconds kQuietFor{2000};
    static constexpr std::chrono::milliseconds kEvery{250};

private:
    std::string what_, unit_;
    long total_;
    Writer write_;
    Clock::time_point started_;
    Clock::time_point lastShown_{};
    bool shown_ = false;
};

// "1 min 05 s", "12 s".
std::string DescribeDuration(double seconds);
