/*
 * Maintains the parent and child links of scene objects and converts between local and world
 * space. Only the local position, rotation and scale are authoritative; world values are derived
 * through World(), which caches them and rebuilds when the local values or the parent's version
 * changed. World setters convert back into the parent's space and store local values, so a change
 * to a parent reaches its descendants on their next read.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    // The world pose has to be read before the links change, since it depends on the old parent
    // chain.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    Detach();
    owner_->engine().RemoveRoot(*owner_);
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        owner_->engine().AddRoot(*owner_);
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
        // Divides per axis: world scale 2 under a parent scale of 4 becomes local 0.5. A zero
        // parent axis cannot be divided by, so the world value is kept.
        localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // Runs last, once the new parent link and pose are in place.
    owner_->RefreshActiveInHierarchy();
}

// Walks one path segment per level, so "A/B" looks for B among the children of the first child
// named A. It does not backtrack to a second A, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->owner_->name == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->engine().RootIndex(*owner_);
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts positions after this transform is taken out: moving A to 1 in A, B, C gives B,
// A, C. Roots are left where they are.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// The huge index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself, so SetParent's cycle test also covers that case.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

// Brings the ancestors up to date first, then compares the parent's version and the local values
// with those of the last build. Version 0 marks a cache that was never built, and a parent version
// of 0 means no parent.
Transform::WorldCache& Transform::World() const {
    const WorldCache* up = parent_ ? &parent_->World() : nullptr;
    const std::uint64_t parentVersion = up ? up->version : 0;
    WorldCache& w = world_;
    // Bitwise, so that a NaN written once does not count as a change on every read.
    if (w.version != 0 && w.parentVersion == parentVersion &&
        std::memcmp(&w.position, &localPosition, sizeof(Vector3)) == 0 &&
        std::memcmp(&w.rotation, &localRotation, sizeof(Quaternion)) == 0 &&
        std::memcmp(&w.scale, &localScale, sizeof(Vector3)) == 0)
        return w;
    w.position = localPosition;
    w.rotation = localRotation;
    w.scale = localScale;
    const glm::mat4 local = localMatrix();
    w.localToWorld = up ? up->localToWorld * local : local;
    w.worldRotation = up ? up->worldRotation * localRotation : localRotation;
    // Multiplied axis by axis without regard to rotation, so a rotated child under an unevenly
    // scaled parent gets only an approximate scale.
    w.worldScale = up ? up->worldScale * localScale : localScale;
    w.parentVersion = parentVersion;
    // A new version on each rebuild is what tells the children that their own caches are stale.
    w.version = ++lastVersion_;
    return w;
}

glm::mat4 Transform::localToWorldMatrix() const { return World().localToWorld; }

glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(World().localToWorld); }

Vector3 Transform::position() const {
    if (!parent_) return localPosition;
    return Vector3(World().localToWorld[3]);
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const { return parent_ ? World().worldRotation : localRotation; }

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Vector3 Transform::lossyScale() const { return parent_ ? World().worldScale : localScale; }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(World().localToWorld * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    if (relativeTo == Space::World) {
        SetPosition(position() + delta);
    } else {
        // TransformDirection rotates but does not scale, so a delta of length 1 moves one world
        // unit even on an object scaled by 3.
        SetPosition(position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world axes.
        localRotation = localRotation * q;
    } else {
        SetRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
    Vector3 dir = worldTarget - position();
    // A target at almost the same position gives no usable direction, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vector3 up = worldUp;
    // Within about 0.8 degrees of up or down the cross product with up nearly vanishes, so the z
    // axis stands in for the usual y up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vector3(0, 0, 1);
    // quatLookAt looks down -z; our forward is +z.
    SetRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace engine
