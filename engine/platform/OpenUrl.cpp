#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include <SDL.h>

namespace engine {

bool OpenUrl(const std::string& address) {
    Log::Write("open URL ", address);
    if (address.empty()) return false;
#if SDL_VERSION_ATLEAST(2, 0, 14)
    // Without a video subsystem this is a headless run: there is no browser to hand it to.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Write("open URL failed: ", SDL_GetError());
        return false;
    }
    return true;
#else
    return false;
#endif
}

}  // namespace engine
