/*
 * Plays generated clips through AudioSource components and checks them against a NullAudioDevice,
 * which makes no sound but keeps a log of plays and a count of playing voices. The fixture creates
 * the AudioSystem first, takes the device from it and then adds a source with a half-second clip.
 * Playback follows the engine's clock, so tests call Play, tick in steps of 1/8 s and ask the
 * source or the device what is still heard. The later tests build an engine, clip or device of
 * their own.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "tests/engine/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::NullAudioDevice;

// Silence lasting `seconds` at 8 kHz.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds, int channels = 1) {
    // A frame is one sample for each channel: 0.5 s gives 4000 frames, which is 4000 samples in
    // mono and 8000 in stereo. The length depends on the frames alone.
    const int frames = static_cast<int>(seconds * 8000);
    return AudioClip::Create(name, std::vector<std::int16_t>(static_cast<std::size_t>(frames * channels), 0),
                             channels, 8000);
}

class AudioTest : public zvtest::EngineTest {
protected:
    void SetUp() override {
        audio = AudioSystem::Create(engine);
        // The device belongs to the audio system, so this pointer is valid only as long as audio
        // holds that system.
        device = dynamic_cast<NullAudioDevice*>(&audio->device());
        ASSERT_NE(device, nullptr) << "a headless engine plays through the null device";
        // Runs a frame without moving the clock, so the times that tests expect still count from
        // 0.
        engine.Tick(0.0f);
        speaker = Make("Speaker");
        source = speaker->AddComponent<AudioSource>();
        // Half a second is four frames of 1/8 s at pitch 1; the frame counts below build on it.
        source->clip = Clip("half", 0.5f);
    }

    std::unique_ptr<AudioSystem> audio;
    NullAudioDevice* device = nullptr;
    engine::GameObject* speaker = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, PlayStopAndIsPlaying) {
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    engine.Tick(0.125f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.125f, 1e-6f);

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // playingCount tells what is heard now, while plays() is a history and keeps its entry after
    // Stop.
    EXPECT_EQ(device->playingCount(), 0);
    EXPECT_EQ(device->plays().size(), 1u);
}

TEST_F(AudioTest, PlayIsRecordedWithItsSettings) {
    source->pitch = 1.25f;
    source->volume = 0.4f;
    source->loop = true;
    engine.Tick(0.25f);
    source->Play();
    source->pitch = -2.0f;  // devices cannot play backwards
    source->volume = 3.0f;  // nor above full gain
    source->loop = false;
    // Playing again adds a second record. The settings are limited on the way to the device: pitch
    // -2 arrives as 0 and volume 3 as 1.
    source->Play();

    ASSERT_EQ(device->plays().size(), 2u);
    const auto& first = device->plays()[0];
    EXPECT_EQ(first.clip, source->clip);
    EXPECT_EQ(first.clipName(), "half");
    EXPECT_FLOAT_EQ(first.pitch, 1.25f);
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_TRUE(first.loop);
    EXPECT_FALSE(first.mute);
    // The record carries the clock's value at the call to Play, after the tick of 0.25 s above.
    EXPECT_DOUBLE_EQ(first.time, 0.25);
    const auto& second = device->plays()[1];
    EXPECT_FLOAT_EQ(second.pitch, 0.0f);
    EXPECT_FLOAT_EQ(second.volume, 1.0f);
    EXPECT_FALSE(second.loop);
}

struct PlaybackCase {
    const char* name;
    bool loop;
    // Divides the playing time: the 0.5 s clip takes 0.25 s (2 frames) at pitch 2 and 1 s (8
    // frames) at pitch 0.5.
    float pitch;
    int framesPlaying;  // frames of 1/8 s after which it still plays
    int framesStopped;  // ... and after which it has finished (-1: never)
};

class PlaybackTest : public AudioTest, public testing::WithParamInterface<PlaybackCase> {};

TEST_P(PlaybackTest, OneShotEndsAfterItsLengthAndLoopGoesOn) {
    const PlaybackCase& c = GetParam();
    source->loop = c.loop;
    source->pitch = c.pitch;
    source->Play();
    Frames(c.framesPlaying, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    if (c.framesStopped < 0) {
        // With the first three frames this makes 5.375 s, more than ten passes of the clip, and
        // the time must still lie within one pass.
        Frames(40, 0.125f);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_LT(source->time(), source->clip->length());
    } else {
        // Runs just the remaining frames, one in these cases, so the end is pinned to an exact
        // frame.
        Frames(c.framesStopped - c.framesPlaying, 0.125f);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0.0f);
    }
}

// The last argument names the cases after their name field, which must therefore be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Clips, PlaybackTest,
                         testing::Values(PlaybackCase{"OneShot", false, 1.0f, 3, 4},
                                         PlaybackCase{"OneShotAtDoubleSpeed", false, 2.0f, 1, 2},
                                         PlaybackCase{"OneShotAtHalfSpeed", false, 0.5f, 7, 8},
                                         PlaybackCase{"Loop", true, 1.0f, 3, -1}),
                         [](const testing::TestParamInfo<PlaybackCase>& info) { return std::string(info.param.name); });

TEST_F(AudioTest, LoopTimeWrapsAroundTheClip) {
    source->loop = true;
    source->Play();
    // 0.625 s played, less one pass of 0.5 s, leaves 0.125 s.
    Frames(5, 0.125f);
    EXPECT_NEAR(source->time(), 0.125f, 1e-5f);
}

TEST_F(AudioTest, PitchChangeReachesAPlayingSoundByTheEndOfTheFrame) {
    source->clip = Clip("one", 1.0f);
    source->Play();
    Frames(2, 0.125f);
    source->pitch = 2.0f;  // applied at 0.375: 0.625 s of clip left, heard in 0.3125 s
    // The sound now ends at 0.375 + 0.3125 = 0.6875 s. These frames stop at 0.625 s, just before
    // it, and the next one passes it at 0.75 s.
    Frames(3, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    engine.Tick(0.125f);
    EXPECT_FALSE(source->isPlaying());  // at pitch 1 it would play until 1.0
}

TEST_F(AudioTest, SoundKeepsRealTimeWhileGameTimeIsFrozen) {
    source->Play();
    // Scaled time now stands still, so only a device on real time can reach the clip's end after
    // four frames.
    engine::Time::SetTimeScale(0.0f);
    Frames(3, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    engine.Tick(0.125f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ReplayingStartsFromTheBeginning) {
    source->Play();
    Frames(3, 0.125f);
    source->Play();
    EXPECT_EQ(source->time(), 0.0f);
    // 0.75 s after the first Play the sound would be over had it not started again; counted from
    // the second Play only 0.375 s have passed.
    Frames(3, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device->plays().size(), 2u);
}

TEST_F(AudioTest, DeactivatingOrDestroyingTheSourceSilencesIt) {
    // A looping sound does not end by itself, so silence below can only come from the switching
    // off.
    source->loop = true;
    source->Play();
    speaker->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    speaker->SetActive(true);
    EXPECT_FALSE(source->isPlaying());  // stopped, not paused

    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    source->Play();
    engine::Destroy(speaker);
    // Destroy takes effect with the frame, so one has to run. The source is gone after that, which
    // is why the device is asked instead.
    engine.Tick(0.125f);
    EXPECT_EQ(device->playingCount(), 0);
}

TEST_F(AudioTest, CopyTakesTheSettingsNotThePlayback) {
    source->loop = true;
    source->pitch = 1.5f;
    source->Play();
    engine::GameObject* copy = engine.Instantiate(*speaker);
    AudioSource* copied = copy->GetComponent<AudioSource>();
    EXPECT_FALSE(copied->isPlaying());
    EXPECT_EQ(copied->clip, source->clip);
    EXPECT_TRUE(copied->loop);
    EXPECT_FLOAT_EQ(copied->pitch, 1.5f);

    copied->Play();
    // The copy plays on a voice of its own, next to the original's; a shared voice would give a
    // count of 1.
    EXPECT_EQ(device->playingCount(), 2);
    engine.DestroyImmediate(copy);  // must not take the original's voice with it
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(device->playingCount(), 1);
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeItIsEnabled) {
    auto* jingle = Make("Jingle");
    // Switched off before the component is added, so the clip and playOnAwake can be set before
    // the source is first enabled.
    jingle->SetActive(false);
    auto* onAwake = jingle->AddComponent<AudioSource>();
    onAwake->clip = Clip("jingle", 0.25f);
    onAwake->playOnAwake = true;
    EXPECT_TRUE(device->plays().empty());

    jingle->SetActive(true);
    EXPECT_TRUE(onAwake->isPlaying());
    jingle->SetActive(false);
    jingle->SetActive(true);
    ASSERT_EQ(device->plays().size(), 2u);
    EXPECT_EQ(device->plays()[1].clipName(), "jingle");
}

TEST_F(AudioTest, NothingPlaysWithoutAClipOrWhileDisabled) {
    zvtest::LogCapture log;
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());

    source->clip = Clip("half", 0.5f);
    speaker->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->plays().empty());
    EXPECT_TRUE(log.Contains("disabled"));
}

TEST_F(AudioTest, PauseHoldsThePosition) {
    source->Play();
    engine.Tick(0.125f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // A full second passes, twice the clip's length, and must not move the position.
    Frames(8, 0.125f);
    EXPECT_NEAR(source->time(), 0.125f, 1e-6f);
    source->UnPause();
    // Goes on from 0.125 s to 0.375 s; one more frame reaches the end at 0.5 s.
    Frames(2, 0.125f);
    EXPECT_TRUE(source->isPlaying());
    engine.Tick(0.125f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SourcesOutliveTheirSystemSilently) {
    source->Play();
    // The null device goes with its system, so device must not be used from here on.
    audio.reset();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    engine.Tick(0.125f);
    EXPECT_EQ(AudioSystem::Of(engine), nullptr);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndApplied) {
    audio->listenerVolume = 0.25f;
    // The volume is handed to the device during a frame, not when the field is set.
    engine.Tick(0.0f);
    EXPECT_FLOAT_EQ(device->listenerVolume(), 0.25f);
    audio->listenerVolume = 4.0f;
    engine.Tick(0.0f);
    EXPECT_FLOAT_EQ(device->listenerVolume(), 1.0f);
}

TEST(AudioSystemTest, FallsBackToSilenceWhenNoOutputOpens) {
    zvtest::LogCapture log;
    engine::Engine windowed(engine::Engine::Options{0, false});
    // A factory that returns null stands for an output that could not be opened.
    auto system = AudioSystem::Create(windowed, [] { return std::unique_ptr<engine::AudioDevice>(); });
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(&system->device()), nullptr);
    EXPECT_TRUE(log.Contains("without sound"));
    EXPECT_EQ(AudioSystem::Of(windowed), system.get());
}

TEST(AudioClipTest, RejectsDataThatCannotBeASound) {
    zvtest::LogCapture log;
    EXPECT_EQ(AudioClip::Create("empty", {}, 1, 8000), nullptr);
    // Ten samples divide evenly by five, so only the channel count can be the reason for the
    // refusal.
    EXPECT_EQ(AudioClip::Create("five", std::vector<std::int16_t>(10), 5, 8000), nullptr);
    EXPECT_EQ(AudioClip::Create("rate", std::vector<std::int16_t>(10), 1, 0), nullptr);
    // Eleven samples leave the last stereo frame with one channel missing.
    EXPECT_EQ(AudioClip::Create("partial", std::vector<std::int16_t>(11), 2, 8000), nullptr);
    EXPECT_EQ(log.lines().size(), 4u);

    auto stereo = Clip("stereo", 0.25f, 2);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->frameCount(), 2000u);
    EXPECT_FLOAT_EQ(stereo->length(), 0.25f);
}

}  // namespace

TEST(NullAudioDeviceLog, KeepsTheLatestPlaysOnly) {
    double clock = 0.0;
    // The device reads its time through this function, so changing clock moves it without an
    // engine.
    NullAudioDevice device([&] { return clock; });
    auto clip = engine::AudioClip::Create("blip", std::vector<std::int16_t>(100, 0), 1, 22050);
    const engine::VoiceId voice = device.CreateVoice();
    const std::size_t total = NullAudioDevice::kMaxPlayRecords + 100;
    for (std::size_t i = 0; i < total; ++i) {
        clock = static_cast<double>(i);
        device.Play(voice, clip, engine::VoiceParams{});
    }
    // The bounds leave room for dropping old records in batches: at most the limit, but more than
    // half of it, and the newest play must be among them.
    EXPECT_LE(device.plays().size(), NullAudioDevice::kMaxPlayRecords);
    EXPECT_GT(device.plays().size(), NullAudioDevice::kMaxPlayRecords / 2);
    EXPECT_EQ(device.plays().back().time, static_cast<double>(total - 1));
}
