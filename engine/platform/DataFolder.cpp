/*
 * Copies SDL's path before freeing it; if SDL returns null, the folder lies under the working
 * directory.
 */
#include "engine/platform/DataFolder.h"

#include <SDL.h>

namespace engine {

std::filesystem::path DataFolder::Default() {
    if (char* path = SDL_GetPrefPath("Zorbavel", "zorbavel")) {
        std::filesystem::path folder(path);
        SDL_free(path);
        return folder;
    }
    return std::filesystem::current_path() / "zorbavel-data";
}

}  // namespace engine
