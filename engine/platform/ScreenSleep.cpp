#include "engine/platform/ScreenSleep.h"

#include <SDL.h>

namespace engine {
namespace {
ScreenSleep::Policy current = ScreenSleep::Policy::SystemSetting;
}

void ScreenSleep::Set(Policy policy) {
    current = policy;
    // Without a video subsystem (headless) there is no screen saver to steer.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (policy == Policy::NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

ScreenSleep::Policy ScreenSleep::Current() { return current; }

}  // namespace engine
