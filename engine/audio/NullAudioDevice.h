#pragma once
#include "engine/audio/AudioDevice.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Plays nothing but keeps time as a real device would, from a clock of real seconds, and
// records every start so that headless runs and tests can check what was played.
class NullAudioDevice final : public AudioDevice {
public:
    using Clock = std::function<double()>;

    struct PlayRecord {
        std::shared_ptr<const AudioClip> clip;
        float pitch;
        float volume;
        bool loop;
        bool mute;
        double time;  // clock value at the start
        const std::string& clipName() const;
    };

    // The default clock is the current engine's unscaled time.
    NullAudioDevice();
    explicit NullAudioDevice(Clock clock);

    // The plays since the start or the last ClearPlays, at most the latest kMaxPlayRecords.
    static constexpr std::size_t kMaxPlayRecords = 8192;
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    int playingCount() const;
    float listenerVolume() const { return listenerVolume_; }

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetParams(VoiceId voice, const VoiceParams& params) override;
    bool IsPlaying(VoiceId voice) const override;
    double Time(VoiceId voice) const override;
    void SetListenerVolume(float volume) override { listenerVolume_ = volume; }

private:
    enum class State : std::uint8_t { Free, Stopped, Playing, Paused };
    struct Voice {
        State state = State::Free;
        std::shared_ptr<const AudioClip> clip;
        VoiceParams params;
        double position = 0.0;  // clip seconds at `since`
        double since = 0.0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    // Clip seconds played, not wrapped for loops.
    double Position(const Voice& v, double now) const;
    bool Ended(const Voice& v, double now) const;
    // Folds the time since the last change into `position`, so that pitch can change.
    void Settle(Voice& v, double now);

    Clock clock_;
    std::vector<Voice> voices_;
    std::vector<PlayRecord> plays_;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
