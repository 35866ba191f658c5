/*
 * Looks up each function of ZV_GL_FUNCTIONS by name and stores it in the GlApi member, stopping at
 * the first one for which the loader returns null.
 */
#include "engine/render/GlApi.h"

namespace engine {

bool GlApi::Load(GlLoadFunction load, std::string* error) {
// ActiveTexture, for example, is looked up as "glActiveTexture".
#define ZV_GL_LOAD(name, upper)                                                   \
    name = reinterpret_cast<PFNGL##upper##PROC>(load("gl" #name));                \
    if (!name) {                                                                  \
        if (error) *error = "missing GL function gl" #name;                       \
        return false;                                                             \
    }
    ZV_GL_FUNCTIONS(ZV_GL_LOAD)
#undef ZV_GL_LOAD
    return true;
}

}  // namespace engine
