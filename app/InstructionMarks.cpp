/*
 * Remembers the last scene's name and dumps callgrind's counts when it differs; without the header
 * the macro is a cast that does nothing.
 */
#include "app/InstructionMarks.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZV_DUMP_INSTRUCTIONS(name) CALLGRIND_DUMP_STATS_AT(name)
#else
#define ZV_DUMP_INSTRUCTIONS(name) static_cast<void>(name)
#endif

void InstructionMarks::FrameEnded(const std::string& scene) {
    if (first_) {
        first_ = false;
        scene_ = scene;
        ZV_DUMP_INSTRUCTIONS("first frame");
        return;
    }
    if (scene == scene_) return;
    // Named after the scene that ended, so scene_ changes only after the dump.
    const std::string part = "scene " + scene_;
    ZV_DUMP_INSTRUCTIONS(part.c_str());
    scene_ = scene;
}
