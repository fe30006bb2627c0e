#pragma once
// The physics of one scene, on Bullet. Colliders, bodies, joints and wheels register here while
// they are enabled and active; the physics module steps every loaded scene's world once per
// fixed step and then delivers its contact and trigger callbacks.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Scene.h"
#include "platform/physics/QueryTriggerInteraction.h"
#include "platform/physics/RaycastHit.h"

namespace engine {

class Collider;
class Component;
class ConfigurableJoint;
class Rigidbody;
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

    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers);
    bool SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                    int layerMask, QueryTriggerInteraction triggers);
    // Colliders overlapping the sphere, each once; stops at the first when firstOnly.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius, int layerMask,
                                         QueryTriggerInteraction triggers, bool firstOnly);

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
