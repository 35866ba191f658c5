#include "app/ProgressLine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
const ProgressLine::Clock::time_point kStart{};

// Standard error goes to `fd` for the object's life, whatever it was before (a terminal when a
// developer runs the tests by hand, a pipe under ctest).
class StandardErrorOn {
public:
    explicit StandardErrorOn(int fd) : saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        ::dup2(fd, STDERR_FILENO);
    }
    ~StandardErrorOn() {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }

private:
    int saved_;
};

}  // namespace

TEST(ProgressLine, QuietForShortWorkThenRewrittenInPlaceAFewTimesASecond) {
    std::vector<std::string> written;
    ProgressLine line("zorbavel", "frames", 1000, [&](std::string_view text) { written.emplace_back(text); }, kStart);
    struct Step {
        std::chrono::milliseconds at;
        long done;
        bool shown;
    };
    const Step steps[] = {
        {100ms, 10, false},   {1900ms, 190, false},  // work that ends within a few seconds says nothing
        {2000ms, 200, true},  {2100ms, 210, false},  // then not more often than kEvery
        {2250ms, 225, true},  {4000ms, 400, true},
    };
    for (const Step& step : steps) {
        const std::size_t before = written.size();
        if (line.Due(kStart + step.at)) line.Show(step.done, "detail", kStart + step.at);
        EXPECT_EQ(written.size() > before, step.shown) << step.at.count() << " ms";
    }
    ASSERT_EQ(written.size(), 3u);
    // 400 frames in 4 s: the other 600 take about 6 s.
    EXPECT_EQ(written.back(), "\rzorbavel: 400 of 1000 frames (40 %), detail, about 6 s left\033[K");
    line.Finish();
    EXPECT_EQ(written.back(), "\r\033[K");  // the terminal's line is clean for what follows
    line.Finish();
    EXPECT_EQ(written.size(), 4u);  // nothing shown, nothing to clear
}

TEST(ProgressLine, WithoutATerminalNothingIsEverDue) {
    ProgressLine line("zorbavel", "frames", 1000, nullptr, kStart);
    EXPECT_FALSE(line.shows());
    EXPECT_FALSE(line.Due(kStart + 60s));
    line.Show(10, "", kStart + 60s);  // harmless
    line.Finish();
}

TEST(ProgressLine, OnlyATerminalOnStandardErrorGetsAWriter) {
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    for (int fd : {pipeEnds[1], ::fileno(file)}) {
        StandardErrorOn redirected(fd);
        EXPECT_FALSE(ProgressLine::TerminalWriter()) << "a log or a pipe must never see the line";
    }
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    std::fclose(file);

    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const int screen = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    ASSERT_GE(screen, 0);
    {
        StandardErrorOn redirected(screen);
        const ProgressLine::Writer write = ProgressLine::TerminalWriter();
        ASSERT_TRUE(write);
        write("line");
    }
    char shown[16] = {};
    EXPECT_EQ(::read(terminal, shown, sizeof shown - 1), 4);
    EXPECT_STREQ(shown, "line");
    ::close(screen);
    ::close(terminal);
}

TEST(ProgressLine, DurationsReadAsAPersonWouldSayThem) {
    const std::pair<double, const char*> cases[] = {{0.4, "0 s"}, {12.6, "13 s"}, {65, "1 min 05 s"}, {3600, "60 min 00 s"}, {-3, "0 s"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(DescribeDuration(seconds), text) << seconds;
}
