#include "GameStateFixture.h"

#include "game/content/GameScenes.h"
#include "game/content/MainGameScene.h"
#include "game/content/StartupScenes.h"
#include "game/content/sounds/SoundLibrary.h"

#include "engine/audio/SoundBankFile.h"
#include "engine/core/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "tests/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstdlib>

namespace {

// Holds the address of the Modules field, not the clip, so a read through it sees whatever the
// latest install or reset left there.
struct Slot {
    const char* name;
    AudioClipPtr* field;
    bool music;
};

const Slot kSlots[] = {
    {"audioBackgrond", &Modules::audioBackgrond, true},     {"audioRoadBonus", &Modules::audioRoadBonus, true},
    {"audioButton", &Modules::audioButton, false},          {"audioTapPlay", &Modules::audioTapPlay, false},
    {"audioOpenBox", &Modules::audioOpenBox, false},        {"audioSwipeMove", &Modules::audioSwipeMove, false},
    {"audioSwipeUp", &Modules::audioSwipeUp, false},        {"audioSwipeDown", &Modules::audioSwipeDown, false},
    {"audioUpSkis", &Modules::audioUpSkis, false},          {"audioCollider", &Modules::audioCollider, false},
    {"audioColliderDie", &Modules::audioColliderDie, false}, {"audioSurprise", &Modules::audioSurprise, false},
    {"audioShowMessage", &Modules::audioShowMessage, false}, {"audioRocket", &Modules::audioRocket, false},
    {"audioCable", &Modules::audioCable, false},            {"audioTrapoline", &Modules::audioTrapoline, false},
    {"audioBrokenGlass", &Modules::audioBrokenGlass, false}, {"audioParReborn", &Modules::audioParReborn, false},
    {"audioParColSkis", &Modules::audioParColSkis, false},  {"audioBonusText", &Modules::audioBonusText, false},
    {"audioEatBonusBox", &Modules::audioEatBonusBox, false}, {"audioPoStart", &Modules::audioPoStart, false},
    {"audioPoNear", &Modules::audioPoNear, false},          {"audioPoFar", &Modules::audioPoFar, false},
};

int Peak(const engine::AudioClip& clip) {
    int peak = 0;
    for (std::int16_t s : clip.data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// A clip that is long enough to hear, short enough for its use, loud without clipping.
void ExpectSane(const AudioClipPtr& clip, bool music, const std::string& what) {
    SCOPED_TRACE(what);
    // On an empty clip this returns from the helper alone, which avoids the reads below and lets
    // the caller's loop go on to the next sound.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 1);
    if (music) {
        EXPECT_GE(clip->length(), 8.0f);
        EXPECT_LE(clip->length(), 20.0f);
    } else {
        EXPECT_GE(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 3.0f);
    }
    const int peak = Peak(*clip);
    // In whole numbers the peak must be above 9830 and at most 29490, out of a full scale of
    // 32767.
    EXPECT_GT(peak, 32767 * 3 / 10);
    // Headroom: a mix that overflowed and was clamped would sit on full scale.
    EXPECT_LE(peak, 32767 * 9 / 10);
}

// Sounds made from their recipes, not read, while it lives: the way they are made without the file.
struct SynthesisedSounds {
    SynthesisedSounds() { sound::ForgetSounds(sound::SoundSource::Synthesised); }
    ~SynthesisedSounds() { sound::ForgetSounds(); }
};

}  // namespace

// The game reads its sounds from the baked file: a recipe changed without a new bake would
// ship the old sound, so the file must be what the recipes make now.
TEST(BakedSounds, TheFileIsWhatTheRecipesMakeNow) {
    const char* rebake = "; bake it again with `cmake --build build/default --target bake-assets` and commit it";
    const std::string made = sound::BakeSounds();
    const auto file = engine::AssetPaths::Resolve(sound::kSoundAsset);
    const auto committed = engine::ReadTextFile(file);
    ASSERT_TRUE(committed.has_value()) << "no " << file << rebake;
    if (*committed == made) return;
    std::string error;
    const auto old = engine::DecodeSoundBank(*committed, &error);
    ASSERT_TRUE(old.has_value()) << file << ": " << error << rebake;
    const auto now = engine::DecodeSoundBank(made, &error);
    ASSERT_TRUE(now.has_value()) << error;
    std::string changed;
    for (const auto& clip : *now) {
        auto same = std::find_if(old->begin(), old->end(), [&](const auto& o) { return o->name() == clip->name(); });
        if (same == old->end() || (*same)->data() != clip->data()) changed += " " + clip->name();
    }
    FAIL() << file << " is not what the recipes make now; changed:" << (changed.empty() ? " the order" : changed)
           << rebake;
}

// Without a usable file the sounds are made from their recipes, and one line says which file
// failed and why.
TEST(BakedSounds, ALostOrDamagedFileIsLoggedOnceByNameAndTheSoundsAreMade) {
    const std::string baked = sound::BakeSounds();
    const struct {
        const char* what;
        std::size_t keep;  // bytes of the good file left; none: no file
        bool written;
    } cases[] = {{"lost", 0, false}, {"cut short", baked.size() / 2, true}, {"only its start", 16, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder assets("zv-sounds");
        if (c.written) {
            std::filesystem::create_directories(assets.path() / "sounds");
            std::ofstream(assets.path() / sound::kSoundAsset, std::ios::binary) << baked.substr(0, c.keep);
        }
        std::vector<std::string> lines;
        engine::Log::Sink logged = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
        engine::AssetPaths::SetAssetRoot(assets.path());
        sound::ForgetSounds();
        const auto button = sound::GameSound("button");
        const auto coin = sound::GameSound("coin");
        engine::AssetPaths::SetAssetRoot({});
        engine::Log::SetSink(std::move(logged));
        sound::ForgetSounds();
        ASSERT_TRUE(button && coin);
        EXPECT_GT(button->data().size(), 0u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("sound: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("game.sounds"), std::string::npos) << lines[0];
    }
}

// With the file, the loading screen has every sound on its first frames and makes none.
TEST_F(GameStateTest, TheLoadingScreenReadsTheBakedSoundsAndMakesNone) {
    sound::ForgetSounds();
    const std::size_t before = sound::SynthesisWork();
    RegisterGameScenes(engine);
    engine.LoadScene(kLoadingScene);
    Frame();  // the scene is built
    Frame();
    EXPECT_EQ(sound::PreparedSounds(), sound::SoundCount());
    EXPECT_EQ(sound::SynthesisWork(), before);
}

TEST_F(GameStateTest, EveryGameSoundIsInstalledAudibleUnclippedAndFitForItsUse) {
    InstallGameSounds();
    for (const Slot& slot : kSlots) ExpectSane(*slot.field, slot.music, slot.name);
    // "coin" has no row in the table, so it is fetched by name; an unknown name gives an empty
    // clip.
    ExpectSane(sound::GameSound("coin"), false, "coin");
    EXPECT_FALSE(sound::GameSound("noSuchSound"));
    // Distinct sounds, not one clip handed to every field.
    EXPECT_NE(Modules::audioSwipeUp, Modules::audioSwipeDown);
    EXPECT_NE(Modules::audioBackgrond, Modules::audioRoadBonus);
}

TEST_F(GameStateTest, MusicLoopsWrapWithoutAClick) {
    InstallGameSounds();
    for (const AudioClipPtr& loop : {Modules::audioBackgrond, Modules::audioRoadBonus}) {
        SCOPED_TRACE(loop->name());
        const auto& pcm = loop->data();
        // Both ends near silence, so the wrap from the last sample to the first is smooth.
        EXPECT_LT(std::abs(pcm.front()), 330);
        EXPECT_LT(std::abs(pcm.back()), 330);
        // Both ends can pass alone and still jump: 329 and -329 are each under the limit, but the
        // step between them is 658.
        EXPECT_LT(std::abs(pcm.back() - pcm.front()), 330);
        // Music all the way through: no silent stretch of a second.
        const std::size_t window = static_cast<std::size_t>(loop->frequency());
        // The windows last one second and start every half second. A quiet stretch of 1.5 s
        // therefore covers a whole window wherever it begins, while one of barely a second can
        // fall between two starts.
        for (std::size_t at = 0; at + window <= pcm.size(); at += window / 2) {
            int peak = 0;
            for (std::size_t i = at; i < at + window; ++i) peak = std::max(peak, std::abs(static_cast<int>(pcm[i])));
            EXPECT_GT(peak, 3000) << "quiet at " << at;
        }
    }
}

TEST_F(GameStateTest, SoundsAreMadeOnceAndReinstalledFromTheCache) {
    InstallGameSounds();
    std::vector<AudioClipPtr> first;
    for (const Slot& slot : kSlots) first.push_back(*slot.field);
    Modules::RestoreInitialValues();
    // Proves the reset emptied the fields; otherwise the comparison below could pass on clips left
    // over from the first install.
    ASSERT_FALSE(Modules::audioButton);
    InstallGameSounds();
    for (std::size_t i = 0; i < std::size(kSlots); ++i) EXPECT_EQ(*kSlots[i].field, first[i]) << kSlots[i].name;
    EXPECT_EQ(sound::GameSound("coin"), sound::GameSound("coin"));
}

// Without the file, the loading screen makes the sounds in slices of even work while it waits: no frame mixes
// more than about 8 M instructions' worth (a song made at once is 1.3 M samples, a dozen frames
// missed on a phone), and every sound is there before the pools start to build at 1.3 s.
TEST_F(GameStateTest, TheLoadingScreenMakesTheSoundsInEvenSlicesDuringItsWait) {
    constexpr std::size_t kMostSamplesInAFrame = 50000;
    SynthesisedSounds synthesised;
    RegisterGameScenes(engine);
    engine.LoadScene(kLoadingScene);
    Frame();  // the scene is built
    std::size_t most = 0;
    for (int frame = 0; frame < 600 && sound::PreparedSounds() < sound::SoundCount(); ++frame) {
        const std::size_t before = sound::SynthesisWork();
        Frame();
        most = std::max(most, sound::SynthesisWork() - before);
    }
    EXPECT_EQ(sound::PreparedSounds(), sound::SoundCount());
    EXPECT_LE(most, kMostSamplesInAFrame);
    EXPECT_LT(engine.time().time, 1.3);
}

// However the work is cut, a sound has the samples it has when made at once.
TEST_F(GameStateTest, SoundsMadeInSlicesHaveTheSamplesOfSoundsMadeAtOnce) {
    auto everySound = [] {
        InstallGameSounds();
        std::vector<AudioClipPtr> clips;
        for (const Slot& slot : kSlots) clips.push_back(*slot.field);
        clips.push_back(sound::GameSound("coin"));
        clips.push_back(sound::GameSound("trainHorn"));
        return clips;
    };
    SynthesisedSounds synthesised;
    const std::vector<AudioClipPtr> atOnce = everySound();
    for (std::size_t slice : {std::size_t{1}, std::size_t{700}, std::size_t{12345}}) {
        sound::ForgetSounds(sound::SoundSource::Synthesised);
        // A request in the middle of the warm-up finishes the half-made sound where it stands.
        sound::PrepareSounds(slice * 3);
        ASSERT_TRUE(sound::GameSound("background"));
        while (sound::PrepareSounds(slice) > 0) {
        }
        ASSERT_EQ(sound::PreparedSounds(), sound::SoundCount());
        const std::vector<AudioClipPtr> sliced = everySound();
        for (std::size_t i = 0; i < atOnce.size(); ++i) {
            ASSERT_TRUE(atOnce[i] && sliced[i]) << i;
            EXPECT_NE(sliced[i], atOnce[i]) << sliced[i]->name() << " was not made again";
            EXPECT_EQ(sliced[i]->data(), atOnce[i]->data()) << sliced[i]->name() << " in slices of " << slice;
        }
    }
}

TEST_F(GameStateTest, TheMainGameSceneStartsTheBackgroundMusicLooping) {
    RegisterGameScenes(engine);
    engine.LoadScene(kMainGameScene);
    Frame();
    Frame();
    const auto& plays = sound().plays();
    const auto music = std::find_if(plays.begin(), plays.end(),
                                    [](const auto& play) { return play.clip == Modules::audioBackgrond; });
    // Must stop the test here, since the lines below read through the iterator.
    ASSERT_NE(music, plays.end());
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 1.0f);
    EXPECT_EQ(music->clipName(), "background");
}
