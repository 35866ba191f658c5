/*
 * Plays effects through a shared pool of sources and loops through a source on the given object.
 * Coin sounds also pass a rate limit and a rising pitch, whose progress is kept between calls in
 * oldTimePlayCoin, oldTime and pitchCoin. The pool has to hold at least one source before an
 * effect is requested, otherwise the effect is dropped without a message.
 */
#include "engine/core/Time.h"
#include "game/core/Modules.h"

void Modules::PlayAudioClipFree(const AudioClipPtr& audio, bool typeCoin) {
    // volumeAction is an on/off gate here and does not scale the loudness. Leaving before the coin
    // code means muted coins don't move the pitch ramp.
    if (!audio || volumeAction < 1) return;
    const float now = engine::Time::time();
    if (typeCoin) {
        // Measured from the last coin sound that was really started. A coin dropped here changes
        // no state, so it neither raises the pitch nor extends the series.
        if (now - oldTimePlayCoin < 0.1f) return;  // at most one coin sound per 0.1 s
        // An oldTime of 0 means no coin yet. Coins less than 0.5 s apart form a series: at 10.0,
        // 10.2 and 10.4 s the pitch goes 0.75, 0.79, 0.83, and the sixth coin reaches the 0.95
        // cap. The first coin restarts at minPitchCoin, whatever pitchCoin started with.
        if (oldTime != 0.0f && now - oldTime < 0.5f) {
            oldTime = now;
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        } else {
            oldTime = now;
            pitchCoin = minPitchCoin;
        }
    }
    engine::AudioSource* source = nullptr;
    for (const auto& candidate : audioSource) {
        // Takes the first idle source in list order and skips empty entries, so sounds already
        // playing continue while a free source exists.
        if (candidate && !candidate->isPlaying()) {
            source = candidate.get();
            break;
        }
    }
    if (!source) {
        // Every source is busy: the first one is cut off.
        for (const auto& candidate : audioSource) {
            if (candidate) {
                source = candidate.get();
                break;
            }
        }
    }
    // With no usable source the coin ramp has already advanced, but oldTimePlayCoin stays put
    // because nothing was played.
    if (!source) return;
    source->clip = audio;
    // Sources are shared, so the pitch is set on each play. Without the 1.0 a normal effect would
    // keep the pitch of a coin played earlier on that source.
    source->pitch = typeCoin ? pitchCoin : 1.0f;
    if (typeCoin) oldTimePlayCoin = now;
    source->Play();
}

void Modules::PlayAudioClipLoop(const AudioClipPtr& audio, engine::GameObject* tran) {
    if (!tran) return;
    auto* source = tran->GetComponent<engine::AudioSource>();
    // Added once and then found again by later calls, so repeated loops on an object don't stack
    // up sources.
    if (!source) source = tran->AddComponent<engine::AudioSource>();
    source->clip = audio;
    source->volume = static_cast<float>(volumeBackground);
    source->loop = true;
    source->Play();
}
