#pragma once
// The physics of one scene, on Bullet. Colliders, bodies, joints and wheels register here while
// they are enabled and active; the physics module steps every loaded scene's world once per
// fixed step and then delivers its contact and trigger callbacks.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/AreaCasts.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Component;
class ConfigurableJoint;
class Rigidbody;
class Transform;
class WheelCollider;

namespace detail {
struct WorldState;
}

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    Scene& scene() const;
    // The world a component's physics lives in: its scene's, except that objects kept across
    // scene loads share the active scene's world, so they meet what is loaded.
    static PhysicsWorld& For(const Component& component);

    // One simulation step of dt seconds, without substeps: transforms moved by game code go in,
    // poses of moving bodies come out, and the step's contacts are gathered.
    void Step(float dt);
    // OnCollisionEnter/Stay/Exit and OnTriggerEnter/Exit of the last step.
    void DeliverCallbacks();
    // Applies registrations and transforms moved by game code since the last step.
    void SyncTransforms();

    // Queries; colliders at or under ignoreRoot (if given) are left out.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, const Transform* ignoreRoot);
    // `exact` solves boxes, spheres, capsules and meshes outright, where Bullet's sweep stops up to
    // millimetres short, for a fraction of the cost. Game code keeps Bullet's answers (the AI's
    // steering was tuned on them); the camera's clearance, which nothing simulated reads, does not.
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers, const Transform* ignoreRoot, bool exact = false);
    // Calls onCollider for the colliders overlapping the sphere (a collider may come more than
    // once) until it returns false.
    void OverlapSphere(glm::vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                       const Transform* ignoreRoot, const std::function<bool(Collider&)>& onCollider);
    // Gathers what on layerMask meets the box from lo to hi, then hands `casts` an AreaCasts over
    // it (see AreaCasts); nothing in `casts` may change the world.
    void CastsWithin(glm::vec3 lo, glm::vec3 hi, int layerMask, QueryTriggerInteraction triggers,
                     const Transform* ignoreRoot, const std::function<void(const AreaCasts&)>& casts);

    // --- registration by the physics components ---
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    void AddWheel(WheelCollider& wheel);
    void RemoveWheel(WheelCollider& wheel);
    // Something changed that needs the registrations re-applied before the next step or query.
    void MarkDirty();

    detail::WorldState& state() const { return *state_; }

private:
    std::unique_ptr<detail::WorldState> state_;
};

}  // namespace engine
