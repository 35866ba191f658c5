#pragma once
// Under AddressSanitizer, Mesa's libraries unloaded when SDL closes its GL context leave a false
// leak report (their globals vanish with them before the leak check). Tests that open a GL
// window first pin those libraries for the life of the process.
#include <dlfcn.h>

#include <initializer_list>

namespace rendertest {

inline void KeepGlDriversLoaded() {
    static const bool pinned = [] {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libOpenGL.so.0",
                                    "libGLX_mesa.so.0", "libglapi.so.0", "libGLdispatch.so.0"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib64/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) break;
        return true;
    }();
    (void)pinned;
}

}  // namespace rendertest
