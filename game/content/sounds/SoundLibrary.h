#pragma once
#include "engine/core/Component.h"
#include "game/core/Modules.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace sound {

// The sounds as the baker (tools/asset-baker) writes them, under the asset root. Making them
// takes about 430 M instructions, so the game reads them; a test fails when the file and the
// recipes differ.
inline constexpr std::string_view kSoundAsset = "sounds/game.sounds";

// Every game sound made from its recipe, as the bytes of the baked file.
std::string BakeSounds();

// A game sound by name ("background", "coin", "swipeMove", ...): from the baked file, read the
// first time any sound is asked for, else (the file lost or damaged, which is logged) made from
// its recipe on first request; kept for the life of the program. Null for a name it does not know.
AudioClipPtr GameSound(std::string_view name);

// Works on the sounds not made yet until about `samples` samples were mixed (three samples
// converted to 16 bits count as one; a sound may be left half made between two calls, and goes
// on at the next); returns the work done, 0 once every sound exists. Lets a waiting screen spread the work evenly over its
// frames: one song made at once is about 170 M instructions, a dozen frames missed.
std::size_t PrepareSounds(std::size_t samples);
// The work of PrepareSounds and GameSound since the program started, in samples mixed.
std::size_t SynthesisWork();
// How many sounds exist now, of how many the game has.
std::size_t PreparedSounds();
std::size_t SoundCount();
enum class SoundSource { Baked, Synthesised };
// Forgets the sounds (clips still held elsewhere stay alive); the next request reads them again,
// or makes them from their recipes when `next` says so. For tests of how the sounds are made.
void ForgetSounds(SoundSource next = SoundSource::Baked);

}  // namespace sound

// Makes the game's sounds a slice a frame while it lives (the loading screen's wait).
class SoundWarmUp : public engine::Behaviour<SoundWarmUp> {
public:
    // About 140 instructions a sample: some 7 M a frame, every sound made in about 1.2 s, inside
    // the wait before the pools are built (1.3 s).
    static constexpr std::size_t kSamplesPerFrame = 48000;

    void Update() override {
        if (sound::PrepareSounds(kSamplesPerFrame) == 0) SetEnabled(false);
    }
};

// Hands every game sound to its Modules field; the clips are made the first time only.
void InstallGameSounds();
