/*
 * Poses a model by pairing parts_[i] with clip.curves[i]. Apply tests whether the cached pairing
 * still fits, has Resolve rebuild it if not, then lets each curve write to its part's transform.
 */
#include "engine/animation/ClipBinding.h"

#include "engine/core/GameObject.h"

namespace engine {

void ClipBinding::Apply(const AnimationClip& clip, Transform& root, float clipTime, float weight) {
    // A clip can gain or lose curves at the same address, so sizes are compared too; the loop
    // below indexes both lists with one i.
    if (clip_ != &clip || parts_.size() != clip.curves.size() || !StillValid(root)) Resolve(clip, root);
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        if (GameObject* part = parts_[i].get()) clip.curves[i].ApplyTo(part->transform(), clipTime, weight);
    }
}

int ClipBinding::boundCount() const {
    int count = 0;
    // Tests the stored id, not get(), so a part destroyed since the lookup still counts.
    for (const Ref<GameObject>& part : parts_) count += part.id().index != 0 ? 1 : 0;
    return count;
}

bool ClipBinding::StillValid(const Transform& root) const {
    for (const Ref<GameObject>& part : parts_) {
        if (part.id().index == 0) continue;  // missing from the model when resolved
        const GameObject* object = part.get();
        if (!object || !object->transform().IsChildOf(root)) return false;
    }
    return true;
}

void ClipBinding::Resolve(const AnimationClip& clip, Transform& root) {
    parts_.resize(clip.curves.size());
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        const std::string& path = clip.curves[i].path;
        Transform* part = path.empty() ? &root : root.Find(path);
        parts_[i] = part ? &part->gameObject() : nullptr;
    }
    clip_ = &clip;
}

}  // namespace engine
