// The game's own frames, drawn off-screen on the software rasteriser and checked for what must
// be visible.
#include "engine/render/Png.h"
#include "tests/TempFolder.h"
#include "tests/app/RunGame.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <sys/resource.h>

namespace {

class RenderCheck : public ::testing::Test {
protected:
    engine::Texture Shoot(const std::string& args, long frame) {
        const auto file = (temp.path() / "frame.png").string();
        const std::string command = "--headless --data-dir " + temp.path().string() + " " + args + " --frames " +
                                    std::to_string(frame + 1) + " --screenshot " + file + " --at-frame " +
                                    std::to_string(frame);
        const Outcome out = RunGame(command);
        EXPECT_EQ(out.exitCode, 0) << command << "\n" << out.output;
        engine::Texture picture;
        EXPECT_TRUE(engine::ReadPng(file, picture)) << "no picture from: " << command;
        return picture;
    }

    static std::array<int, 3> Pixel(const engine::Texture& t, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * t.width + x) * 4;
        return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
    }

    TempFolder temp{"zv-render"};
};

}  // namespace

TEST_F(RenderCheck, HomeScreenShowsTheWorldAndTheRunnerWhereExpected) {
    const engine::Texture home = Shoot("--scene MainGame", 60);
    ASSERT_EQ(home.width, 480);
    ASSERT_EQ(home.height, 800);

    // Not blank: a picture of sky, city and track has many colours.
    std::set<int> colours;
    for (int y = 0; y < home.height; y += 4)
        for (int x = 0; x < home.width; x += 4) {
            auto [r, g, b] = Pixel(home, x, y);
            colours.insert((r / 16) << 8 | (g / 16) << 4 | (b / 16));
        }
    EXPECT_GT(colours.size(), 60u);

    // The sky is at the top, between the counters and the title: bright and blue.
    auto [skyR, skyG, skyB] = Pixel(home, 140, 100);
    EXPECT_GT(skyB, 150);
    EXPECT_GT(skyB, skyR);

    // The interface is drawn over the world: the yellow round button at the bottom left and
    // the dark counter pill at the top left.
    auto [buttonR, buttonG, buttonB] = Pixel(home, 44, 700);
    EXPECT_GT(buttonR, 200);
    EXPECT_GT(buttonG, 140);
    EXPECT_LT(buttonB, 110);
    auto [pillR, pillG, pillB] = Pixel(home, 120, 38);
    EXPECT_LT(pillR + pillG + pillB, 300);

    // The default runner's red jacket fills the middle of the picture.
    int jacket = 0, elsewhere = 0;
    for (int y = 0; y < home.height; ++y)
        for (int x = 0; x < home.width; ++x) {
            auto [r, g, b] = Pixel(home, x, y);
            if (r < 150 || g > 90 || b > 90) continue;
            const bool inRegion = x >= 200 && x < 340 && y >= 330 && y < 480;
            (inRegion ? jacket : elsewhere)++;
        }
    EXPECT_GT(jacket, 400);
    EXPECT_GT(jacket, elsewhere);
}

TEST_F(RenderCheck, RunViewShowsTheRunnerFromBehindOnTheTrack) {
    const engine::Texture run = Shoot("--scene runner-test", 90);
    // The runner stands in the lower middle; the track below it is grey gravel and sleepers.
    int jacket = 0;
    for (int y = 300; y < 560; ++y)
        for (int x = 180; x < 300; ++x) {
            auto [r, g, b] = Pixel(run, x, y);
            if (r > 150 && g < 90 && b < 90) ++jacket;
        }
    EXPECT_GT(jacket, 200);
    auto [r, g, b] = Pixel(run, 240, 760);
    EXPECT_LT(std::abs(r - g), 40);  // the track is neutral, not sky or grass
}

TEST_F(RenderCheck, OffScreenFramesDoNotPileUpInTheDriver) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer's own memory (about 650 MB here) hides what the driver keeps";
#endif
    // Two rasteriser threads draw slower than the loop issues: unpaced, every frame's commands
    // and bins would stay queued (over 350 MB after these 60 frames; about 125 MB paced).
    const char* before = std::getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "2", 1);
    Shoot("--scene runner-test", 59);
    if (before) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
    rusage children{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss / 1024, 200) << "MB at most, for the largest run of this process";
}
