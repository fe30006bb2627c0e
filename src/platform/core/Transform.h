#pragma once
// Position, rotation and scale of a game object within its parent.
// World values are cached per transform and recomputed only after it or an ancestor changed:
// physics, rigs and rendering read world poses far more often than anything writes them.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Object.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform : public Object {
public:
    explicit Transform(GameObject& owner);

    GameObject& gameObject() const { return *gameObject_; }

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    void SetLocalPositionAndRotation(glm::vec3 p, glm::quat r);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    void SetPositionAndRotation(glm::vec3 p, glm::quat r);

    // Degrees, read back in 0..360.
    glm::vec3 eulerAngles() const;
    glm::vec3 localEulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void SetForward(glm::vec3 direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 p) const;
    glm::vec3 InverseTransformPoint(glm::vec3 p) const;
    glm::vec3 TransformDirection(glm::vec3 d) const;          // rotation only
    glm::vec3 InverseTransformDirection(glm::vec3 d) const;   // rotation only
    glm::vec3 TransformVector(glm::vec3 v) const;             // rotation and scale
    glm::vec3 InverseTransformVector(glm::vec3 v) const;

    void Translate(glm::vec3 delta, Space space = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as moving an object under another should not teleport it.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // Finds a descendant by a slash-separated path of names ("Body/Wheel").
    Transform* Find(std::string_view path) const;
    // Depth-first search of all descendants by name.
    Transform* FindDeep(std::string_view name) const;
    std::string Path() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;

    // When this transform's pose or parent last changed, on a clock shared by all transforms: the
    // latest of a chain of transforms moves on whenever any of them is moved or re-parented.
    unsigned long long changeSerial() const { return changeSerial_; }
    // Physics watches the transforms its static colliders, triggers and characters hang from: the
    // latest change to any watched transform is kept, so a world that read it before and reads the
    // same again knows none of them moved. Once watched, a transform stays watched.
    void Watch() { watched_ = 1; }
    static unsigned long long latestWatchedChange();

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // A world cache is stale once it or an ancestor changed since it was computed. A change marks
    // the changed transform and its descendants, stopping at one already marked: under a stale
    // transform everything is stale, so marking costs no more than the reads that follow. A read
    // of a fresh cache is one test; a stale one recomputes from the first fresh ancestor down.
    // The world rotation has its own mark: setting a world rotation needs only the parent's.
    enum Stale : unsigned char { kWorldStale = 1, kRotationStale = 2, kInverseStale = 4, kAllStale = 7 };
    // Kept beside the marks, so that marking a leaf (most transforms are) reads no other line.
    static constexpr unsigned char kHasChildren = 8;
    void RefreshWorld() const {
        if (stale_ & kWorldStale) RecomputeWorld();
    }
    void RefreshRotation() const {
        if (stale_ & kRotationStale) RecomputeRotation();
    }
    void RecomputeWorld() const;
    void RecomputeRotation() const;
    void RefreshInverse() const;
    void MarkStale();
    void Touched();

    // Laid out by cache line, so that edits and reads of poses touch two lines of each transform:
    // an edit writes the local pose, changeSerial_ and stale_, and a read tests stale_ (line 1);
    // recomputing the world cache reads line 1 and writes line 2. Line 0 starts with Object's own
    // fields and holds the children marking walks; the rest is for the few.
    std::vector<Transform*> children_;

    alignas(64) Transform* parent_ = nullptr;
    unsigned long long changeSerial_ : 63 = 0;
    unsigned long long watched_ : 1 = 0;
    mutable unsigned char stale_ = kAllStale;  // Stale bits, and kHasChildren
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // The bottom row of a pose matrix is always (0, 0, 0, 1), so only the top three are kept.
    alignas(64) mutable glm::mat4x3 localToWorld_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    alignas(64) GameObject* gameObject_;
    mutable glm::mat4x3 worldToLocal_{1.0f};  // a zero scale maps to zero, not infinity
};

}  // namespace engine
