#pragma once
#include "engine/core/Component.h"
#include "game/core/Modules.h"

#include <cstddef>
#include <string_view>

namespace sound {

// A game sound by name ("background", "coin", "swipeMove", ...), synthesised on first
// request and kept for the life of the program. Null for a name it does not know.
AudioClipPtr GameSound(std::string_view name);

// Synthesises the next sound not made yet; false once every sound exists. Lets a waiting
// screen spread the work over its frames instead of one long frame later.
bool PrepareNextSound();
// How many sounds exist now, of how many the game has.
std::size_t PreparedSounds();
std::size_t SoundCount();
// Forgets the made sounds (clips still held elsewhere stay alive); the next request makes them
// again. For tests of when the sounds are made.
void ForgetSounds();

}  // namespace sound

// Makes the game's sounds one per frame while it lives (the loading screen's wait).
class SoundWarmUp : public engine::Behaviour<SoundWarmUp> {
public:
    void Update() override {
        if (!sound::PrepareNextSound()) SetEnabled(false);
    }
};

// Hands every game sound to its Modules field; the clips are made the first time only.
void InstallGameSounds();
