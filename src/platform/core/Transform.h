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
#include "platform/math/AffineProduct.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

// A world pose as transforms cache it. The bottom row of a pose matrix is always (0, 0, 0, 1),
// so only the top three are kept.
struct WorldPose {
    glm::mat4x3 localToWorld{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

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
    const WorldPose& worldPose() const;
    // The world pose of a child with the given local pose under `parent`: how every cached pose
    // below a root is made, shared with code that keeps world poses of its own while it edits a
    // hierarchy, so both agree to the bit. Its rotation and position alone, when that is all a
    // caller needs, are the same to the bit as the whole pose's.
    static WorldPose ChildWorldPose(const WorldPose& parent, glm::vec3 localPosition, glm::quat localRotation,
                                    glm::vec3 localScale);
    static glm::quat ChildWorldRotation(glm::quat parentRotation, glm::quat localRotation) {
        return glm::normalize(parentRotation * localRotation);
    }
    // The last column of ChildWorldPose's product: a composed local pose has (position, 1) there.
    static glm::vec3 ChildWorldPosition(const WorldPose& parent, glm::vec3 localPosition) {
        return AffineColumn(parent.localToWorld, localPosition, 1.0f);
    }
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
    // A rig evaluation keeps its bones' world poses in the transforms' own caches.
    friend class PoseTable;

    // The world pose cache as it stands, for code that works world poses out itself with the
    // functions above, from parents it knows to be current: all it may write is what the
    // transform would work out itself, part by part. The cache stays stale or current as it
    // was; a current one only gets its own values again.
    WorldPose& worldPoseCache() const { return world_; }
    void DetachFromParent();
    // Every move or re-parenting takes a fresh serial from a clock shared by all transforms, so a
    // world cache is good while no transform up its chain has a serial newer than when the cache
    // was last known good (worldStamp_, a reading of the clock). Nothing needs marking down the
    // tree; a read walks up the chain instead, and not even that when the clock has not moved.
    unsigned long long NewestChange() const;  // the newest serial up the chain
    void RefreshWorld() const;
    unsigned long long RefreshChain() const;
    void ComputeWorld() const;
    void RefreshInverse() const;
    void Touched();

    // Laid out by cache line, so that edits and reads of poses touch two lines of each transform:
    // going up a chain reads parent_ and changeSerial_, an edit writes the local pose and
    // changeSerial_, and a read compares worldStamp_ (line 1); refreshing the world cache reads
    // line 1 and writes line 2. Line 0 starts with Object's own fields; the rest is for the few.
    std::vector<Transform*> children_;

    alignas(64) Transform* parent_ = nullptr;
    unsigned long long changeSerial_ : 63 = 0;
    unsigned long long watched_ : 1 = 0;
    mutable unsigned long long worldStamp_ = 0;  // before any serial: stale until first computed
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    alignas(64) mutable WorldPose world_;

    alignas(64) GameObject* gameObject_;
    mutable unsigned long long inverseStamp_ = 0;  // NewestChange() when last computed
    mutable glm::mat4x3 worldToLocal_{1.0f};        // a zero scale maps to zero, not infinity
};

}  // namespace engine
