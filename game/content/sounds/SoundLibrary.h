#pragma once
#include "game/core/Modules.h"

#include <string_view>

namespace sound {

// A game sound by name ("background", "coin", "swipeMove", ...), synthesised on first
// request and kept for the life of the program. Null for a name it does not know.
AudioClipPtr GameSound(std::string_view name);

}  // namespace sound

// Hands every game sound to its Modules field; the clips are made the first time only.
void InstallGameSounds();
