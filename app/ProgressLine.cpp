/*
 * Formats a progress line with an estimate of the time left and hands it to a writer. The caller
 * passes in the current time, asks Due, calls Show when it says yes, and ends with Finish. Show
 * records when it last wrote, which is what Due measures the next interval from.
 */
#include "app/ProgressLine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

ProgressLine::ProgressLine(std::string what, std::string unit, long total, Writer write, Clock::time_point started)
    : what_(std::move(what)), unit_(std::move(unit)), total_(total), write_(std::move(write)), started_(started) {}

ProgressLine::Writer ProgressLine::TerminalWriter() {
    // An empty writer is the off switch: Due, Show and Finish all test for it.
    if (!::isatty(STDERR_FILENO)) return {};
    return [](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    };
}

bool ProgressLine::Due(Clock::time_point now) const {
    return write_ && now - started_ >= kQuietFor && (!shown_ || now - lastShown_ >= kEvery);
}

void ProgressLine::Show(long done, std::string_view detail, Clock::time_point now) {
    // Besides the missing writer, this keeps out zero divisors: `done` divides the estimate and
    // total_ the percentage.
    if (!write_ || done <= 0 || total_ <= 0) return;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    // Assumes the rest goes at the average pace so far: 200 of 1000 done in 10 s leaves 10 * 800 /
    // 200 = 40 s.
    const double left = elapsed * static_cast<double>(total_ - done) / static_cast<double>(done);
    std::string line = "\r" + what_ + ": " + std::to_string(done) + " of " + std::to_string(total_) + " " + unit_ +
                       " (" + std::to_string(done * 100 / total_) + " %)";
    if (!detail.empty()) line += ", " + std::string(detail);
    line += ", about " + DescribeDuration(left) + " left\033[K";  // erases what a longer line left behind
    write_(line);
    shown_ = true;
    lastShown_ = now;
}

void ProgressLine::Finish() {
    if (shown_ && write_) write_("\r\033[K");
    shown_ = false;
}

std::string DescribeDuration(double seconds) {
    // Rounded before the split into minutes, so 59.6 becomes 60 and reads "1 min 00 s", not "60
    // s". A negative estimate, from more done than the total, becomes 0.
    const long whole = std::lround(std::max(0.0, seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    char text[32];
    std::snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    return text;
}
