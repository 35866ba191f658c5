#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {

class GameObject;

// The parts of one model that one clip's curves move, found by path once and then reused, so
// that a steady pose costs no lookups and no allocations. Parts are held weakly: when one is
// destroyed or moved out of the model the whole clip is looked up again on the next pose.
// Curves whose part the model lacks are skipped; Invalidate() looks for them again (after
// renaming parts or adding missing ones).
class ClipBinding {
public:
    // Poses the parts below `root` at clip time `clipTime` (already wrapped). Weight 1 replaces
    // the pose; less blends from the current one.
    void Apply(const AnimationClip& clip, Transform& root, float clipTime, float weight = 1.0f);
    void Invalidate() { clip_ = nullptr; }
    // Looks the parts up now, when the model is built, so that the first pose allocates nothing.
    void Prepare(const AnimationClip& clip, Transform& root) {
        if (clip_ != &clip) Resolve(clip, root);
    }

    // Curves that found their part at the last lookup.
    int boundCount() const;

private:
    bool StillValid(const Transform& root) const;
    void Resolve(const AnimationClip& clip, Transform& root);

    const AnimationClip* clip_ = nullptr;  // what parts_ was resolved for; null: not resolved
    std::vector<Ref<GameObject>> parts_;   // one per curve; null where the model lacks the part
};

}  // namespace engine
