// A busy run on the real main scene allocates nothing in our code (the C++ allocations; the C
// libraries' own memory, SQLite's among them, is theirs) once every part of it has happened once:
// the bot runs in Japanese, the pursuer follows, and every kind of power-up is taken (timer
// panels open and close, the magnet pulls coins, flights lay coins in the air, boards are
// ridden), again and again.
#include "MainSceneRunFixture.h"

#include "bench/AllocationCounter.h"
#include "engine/core/Transform.h"
#include "engine/text/TextSystem.h"
#include "game/bot/RunnerBot.h"
#include "game/chase/EnemyController.h"
#include "game/localisation/AllLanguages.h"
#include "game/runner/HeroController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The counting replacements of the global allocation functions, once for this test binary.
#include "bench/AllocationCounter.cpp"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// Taken one after another, a second apart, so that each opens its panel beside the others'; a
// board is ridden throughout.
constexpr TypeItems kPowerUps[] = {
    TypeItems::magnet,     TypeItems::sneaker,   TypeItems::xpoint,      TypeItems::coin,
    TypeItems::key,        TypeItems::mysteryBox, TypeItems::scoreBooster, TypeItems::headStart,
    TypeItems::hoverboard, TypeItems::jetpack,   TypeItems::trampoline,  TypeItems::hoverbike,
    TypeItems::balloon,
};

class PlayAllocationTest : public MainSceneRunTest {
protected:
    // Switched to Japanese as the language list does.
    PlayAllocationTest() {
        Modules::indexLanguage = AllLanguages::IndexOfShortCode("JP");
        FindPart<PageMainGame>()->ChangeAllLanguage();
        Frame();
    }

    // The glyph pages' versions, which grow with every glyph rasterised: a glyph first shown
    // mid-run is rasterised on that frame (and allocates then), which the steady frames measured
    // last would not see.
    static long GlyphsRasterised() {
        long versions = 0;
        for (const auto& page : engine::TextSystem::Current().atlasPages()) versions += static_cast<long>(page->version);
        return versions;
    }

    // In the run: on the track or in a balloon's flight over it.
    static bool Running() { return Modules::statusGame == StatusGame::play || Modules::statusGame == StatusGame::flyScene; }
    HeroController& Hero() const { return *OnMainCharacter<HeroController>(); }

    // Every power-up once, a second each; what allocated, by frame of play.
    std::vector<std::string> PlayEveryPowerUp(long& frame) {
        std::vector<std::string> allocating;
        for (TypeItems kind : kPowerUps) {
            if (!Running()) break;
            HeroController& hero = Hero();
            zvbench::AllocationScope taking;
            hero.RunFunctionItem(kind, hero.transform().position().x, false);
            Record(allocating, frame, taking.newCount(), ToString(kind));
            for (int i = 0; i < 60 && Running(); ++i, ++frame) {
                zvbench::AllocationScope scope;
                if (!Modules::useSkis) hero.UseSkis();  // a board takes the crashes the bot does not avoid
                Frame(kStep);
                Record(allocating, frame, scope.newCount(), "");
            }
        }
        return allocating;
    }

    static void Record(std::vector<std::string>& allocating, long frame, std::uint64_t count, const std::string& what) {
        if (count > 0 && allocating.size() < 40)
            allocating.push_back("frame " + std::to_string(frame) + (what.empty() ? "" : " taking " + what) + ": " +
                                 std::to_string(count));
    }
};

TEST_F(PlayAllocationTest, SteadyFramesOfABusyRunAllocateNothing) {
    ASSERT_EQ(AllLanguages::CurrentIndex(), AllLanguages::IndexOfShortCode("JP"));
    StartRun();
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    engine.CreateGameObject("Bot")->AddComponent<RunnerBot>();
    auto* pursuer = engine.FindObjectOfType<EnemyController>();
    ASSERT_TRUE(pursuer);
    EXPECT_TRUE(pursuer->meshShown());
    Modules::totalSkis = 50;  // boards to ride

    long frame = 0;
    const long glyphsAtStart = GlyphsRasterised();
    PlayEveryPowerUp(frame);  // each part's first time: its pools and caches fill
    EXPECT_EQ(GlyphsRasterised(), glyphsAtStart) << "glyphs were rasterised in play: warm them up before the run";
    PlayEveryPowerUp(frame);
    ASSERT_TRUE(Running()) << "the run ended before the measure, at frame " << frame;
    const int coinsBefore = Modules::coinPlayer;
    const std::vector<std::string> allocating = PlayEveryPowerUp(frame);
    ASSERT_TRUE(Running()) << "the run ended during the measure, at frame " << frame;
    EXPECT_GT(Modules::coinPlayer, coinsBefore);
    std::string list;
    for (const std::string& line : allocating) list += "\n  " + line;
    EXPECT_TRUE(allocating.empty()) << "frames of play that allocated:" << list;
}

}  // namespace
