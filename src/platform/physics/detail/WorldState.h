#pragma once
// Everything one PhysicsWorld holds: the Bullet world and the components registered with it.
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/detail/ContactTracker.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/PairFilter.h"
#include "platform/physics/detail/StillRegions.h"
#include "platform/physics/detail/TrackedBroadphase.h"

namespace engine {
class Collider;
class Engine;
class ConfigurableJoint;
class PhysicsWorld;
class Rigidbody;
class Scene;
class WheelCollider;
}  // namespace engine

namespace engine::detail {

struct BodyState;

struct WorldState {
    WorldState(PhysicsWorld& owner, Scene& scene);
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    PhysicsWorld& owner;
    Scene& scene;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    TrackedBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;  // declared before the world, which holds a pointer to it
    btDiscreteDynamicsWorld world;
    ContactTracker contacts;
    StillRegions stillRegions;  // what casts near the bikes meet of the still world

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<BodyState*> bodyStates;  // bodies[i]'s state, for the step's passes over the bodies
    std::vector<ConfigurableJoint*> joints;
    std::vector<WheelCollider*> wheels;
    bool dirty = true;
    unsigned matrixVersion = 0;
    const Engine* strayCheckEngine = nullptr;  // engine and scene membership version at the last stray check
    unsigned long long strayCheckVersion = 0;
    unsigned long long watchedChangeSeen = 0;  // Transform::latestWatchedChange() at the last pose sync
    unsigned long long layerChangesSeen = ~0ull;  // ObjectLayer::changes() at the last layer scan
    glm::vec3 gravity{0.0f};

    // Once per step: objects moved to another scene, layers changed by game code.
    void ScanForChanges();
    // Places colliders (static, trigger, character or body child), rebuilds bodies whose
    // colliders changed and attaches joints whose bodies are in the world. Every query calls it,
    // and most find nothing changed: that is told here.
    void Sync() {
        const GlobalSettings& g = Settings();
        if (dirty || g.version != matrixVersion || g.gravity != gravity) SyncChanges();
    }
    void SyncChanges();
    // Applies poses that game code changed since the last step.
    void SyncPoses();
    void SyncColliderPose(Collider& c);
    // In place of a step: no body's proxy keeps a stale copy of its box (FinishBodySteps settles
    // them after one).
    void SettleBoxes();
    // Gravity and layer-matrix changes made through Physics.
    void ApplyGlobalSettings();

    // The registered body a collider belongs to, or null.
    Rigidbody* BodyFor(const Collider& collider) const;
    void Place(Collider& collider);
    void Unplace(Collider& collider);
    // Takes a body out of the simulation with its joints; its colliders wait for the next Sync.
    void Withdraw(Rigidbody& body);
    // Re-inserts every object so the broadphase re-tests its pairs with the current filter data.
    void RefilterAll();
    // Hands components whose object moved to another scene over to that scene's world.
    void MigrateStrays();
};

}  // namespace engine::detail
