#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

enum class Space { Self, World };

// Position, rotation and scale of a scene object within the hierarchy. Local values are
// plain fields that game code writes directly; world values are derived through the
// parents on demand and kept until a local value of this transform or of a parent, or the
// parent itself, changes (each read compares the local fields with the ones last used, so
// every way of writing them is seen).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition{0.0f};
    Quaternion localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale{1.0f};

    GameObject& gameObject() const { return *owner_; }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    // Room for `count` children, so that taking on that many allocates nothing.
    void ReserveChildren(std::size_t count) { children_.reserve(count); }
    // Direct child by name, or a path of child names joined by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& other) const;
    Transform* root();

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
    Vector3 localEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vector3& degrees) { localRotation = Euler(degrees); }
    Vector3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    // Changes whenever the world matrix is derived anew, so callers can keep what they
    // computed from it (renderers' world boxes); never 0.
    std::uint64_t worldVersion() const { return World().version; }
    // Both at once: each read checks the parents, so a caller wanting both asks once.
    glm::mat4 localToWorldMatrix(std::uint64_t& version) const {
        const WorldCache& w = World();
        version = w.version;
        return w.localToWorld;
    }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = Vector3(0, 1, 0));

private:
    friend class GameObject;
    friend class Engine;
    // World values and the inputs they came from.
    struct WorldCache {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 scale{1.0f};
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: not derived yet
        glm::mat4 localToWorld{1.0f};
        Quaternion worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 worldScale{1.0f};
    };
    void Detach();
    WorldCache& World() const;

    // Shared by every transform, so a version never repeats even across reparenting. The
    // scene is only touched from the thread that ticks the engine.
    static inline std::uint64_t lastVersion_ = 0;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable WorldCache world_;  // last: the fields above are the ones walked every frame
};

}  // namespace engine
