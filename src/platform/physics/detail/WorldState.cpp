#include "platform/physics/detail/WorldState.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/BodySync.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Poses.h"
#include "platform/physics/detail/TransformStamp.h"

namespace engine::detail {

namespace {

std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

int LayerOf(const Collider& c) { return std::clamp(c.gameObject().layer.value(), 0, 31); }

// A collider placed on its own follows its transform chain: any change to it must be seen.
void WatchChain(Transform& t) {
    for (Transform* p = &t; p; p = p->parent()) p->Watch();
}

Placement WantedPlacement(const Collider& c, const Rigidbody* body) {
    if (c.IsCharacter()) return Placement::Character;
    if (c.isTrigger()) return Placement::Trigger;
    return body && !c.IsStaticOnly() ? Placement::BodyChild : Placement::Static;
}

void BuildShapeIfNeeded(Collider& c) {
    ColliderState& s = c.state();
    const glm::vec3 scale = ShapeScale(c.transform());
    if (!s.shapeDirty && s.holder.shape && s.builtScale == scale) return;
    ShapeHolder fresh;
    c.BuildShape(fresh, scale);
    fresh.shape->setUserPointer(&c);
    s.holder = std::move(fresh);
    s.builtScale = scale;
    s.shapeDirty = false;
}

template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

WorldState::WorldState(PhysicsWorld& o, Scene& s)
    : owner(o),
      scene(s),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    InstallGlobalCallbacks();
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Objects that never move are updated by hand when game code moves them.
    world.setForceUpdateAllAabbs(false);
    btContactSolverInfo& info = world.getSolverInfo();
    // Push overlapping shapes apart without adding velocity, so a contact's impulse is what
    // stopped the body and nothing more; a few millimetres of overlap keep resting contacts
    // from flickering.
    info.m_splitImpulsePenetrationThreshold = 0.0f;
    info.m_erp2 = 0.4f;
    info.m_linearSlop = 0.005f;
    ApplyGlobalSettings();
}

WorldState::~WorldState() {
    // Normally empty by now (the owner hands strays over first); let go of anything left.
    for (ConfigurableJoint* j : joints) {
        j->Detach(*this);
        j->BindWorld(nullptr);
    }
    for (WheelCollider* w : wheels) w->BindWorld(nullptr);
    for (Collider* c : colliders) {
        Unplace(*c);
        c->BindWorld(nullptr);
    }
    for (Rigidbody* b : bodies) {
        Withdraw(*b);
        b->BindWorld(nullptr);
    }
}

Rigidbody* WorldState::BodyFor(const Collider& collider) const {
    Rigidbody* body = collider.attachedRigidbody();
    return body && body->world() == &owner ? body : nullptr;
}

void WorldState::Place(Collider& c) {
    ColliderState& s = c.state();
    Rigidbody* body = BodyFor(c);
    const Placement want = WantedPlacement(c, body);
    BuildShapeIfNeeded(c);
    s.layer = LayerOf(c);
    s.body = want == Placement::BodyChild || want == Placement::Trigger ? body : nullptr;
    s.placement = want;
    if (want == Placement::BodyChild) {
        body->state().children.push_back(&c);
        body->state().shapeDirty = true;
        return;
    }

    if (!s.object) s.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *s.object;
    const bool mobile = want == Placement::Character || (want == Placement::Trigger && body);
    s.link = Link{};
    s.link.kind = want == Placement::Character ? LinkKind::Character
                  : want == Placement::Trigger ? LinkKind::Trigger
                                               : LinkKind::Static;
    s.link.collider = &c;
    s.link.body = s.body;
    s.link.layers = LayerBit(s.layer);
    s.link.collidesWith = Settings().CollideMask(s.link.layers);
    s.link.mobile = mobile;
    o.setUserPointer(&s.link);
    o.setCollisionShape(s.holder.shape.get());
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= mobile ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (want == Placement::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Still objects pair only with active ones; moving ones must stay active.
    o.forceActivationState(mobile ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    const btTransform pose = ColliderPose(c).ToBt();
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    world.addCollisionObject(&o, 1, -1);
    s.stamp = ChainStamp(c.transform());
    WatchChain(c.transform());
}

void WorldState::Unplace(Collider& c) {
    ColliderState& s = c.state();
    switch (s.placement) {
        case Placement::None: break;
        case Placement::BodyChild:
            if (s.body) {
                // Out of the compound at once: the shape may be rebuilt or freed before the
                // body is rebuilt at the end of the sync.
                BodyState& b = s.body->state();
                b.compound->removeChildShape(s.holder.shape.get());
                EraseOne(b.children, &c);
                b.shapeDirty = true;
                dirty = true;
            }
            break;
        default: world.removeCollisionObject(s.object.get()); break;
    }
    s.placement = Placement::None;
    s.body = nullptr;
}

void WorldState::Withdraw(Rigidbody& body) {
    BodyState& s = body.state();
    for (ConfigurableJoint* j : joints) {
        if (j->Involves(body)) j->Detach(*this);
    }
    std::vector<Collider*> children = s.children;
    for (Collider* c : children) Unplace(*c);
    // Triggers riding on the body must be placed again too.
    for (Collider* c : colliders) {
        if (c->state().placement == Placement::Trigger && c->state().body == &body) Unplace(*c);
    }
    if (s.inWorld) world.removeRigidBody(s.body.get());
    s.inWorld = false;
    s.boxStale = false;
    s.children.clear();
    s.shapeDirty = true;
    dirty = true;
}

void WorldState::ScanForChanges() {
    // Components stray only when objects change scenes.
    const Engine* engine = Engine::Current();
    if (engine != strayCheckEngine || !engine || engine->sceneMembershipVersion() != strayCheckVersion) {
        MigrateStrays();
        strayCheckEngine = engine;
        strayCheckVersion = engine ? engine->sceneMembershipVersion() : 0;
    }
    // A collider's filter data is out of date only after some object's layer changed: every
    // placement since the last look took the layer as it stands.
    const unsigned long long layerChanges = ObjectLayer::changes();
    if (layerChanges == layerChangesSeen && Settings().skipUnchanged) return;
    layerChangesSeen = layerChanges;
    for (Collider* c : colliders) {
        if (c->state().layer != LayerOf(*c)) dirty = true;
    }
}

void WorldState::SyncChanges() {
    ApplyGlobalSettings();
    if (!dirty) return;
    dirty = false;
    for (Collider* c : colliders) {
        const ColliderState& s = c->state();
        Rigidbody* body = BodyFor(*c);
        const Placement want = WantedPlacement(*c, body);
        const Rigidbody* wantBody = want == Placement::BodyChild || want == Placement::Trigger ? body : nullptr;
        const bool stale = s.shapeDirty || s.builtScale != ShapeScale(c->transform()) ||
                           s.layer != LayerOf(*c);
        if (want == s.placement && wantBody == s.body && !stale) continue;
        Unplace(*c);
        Place(*c);
    }
    for (Rigidbody* b : bodies) {
        if (b->state().shapeDirty || !b->state().inWorld) {
            // Joints hold the Bullet body; they let go while it is rebuilt and attach again below.
            for (ConfigurableJoint* j : joints) {
                if (j->Involves(*b)) j->Detach(*this);
            }
            RebuildBody(*b, *this);
        }
    }
    for (ConfigurableJoint* j : joints) j->Attach(*this);
    dirty = false;
}

void WorldState::SyncPoses() {
    // Colliders placed on their own hang from watched transforms only: none moved while the
    // latest change to a watched transform is the one seen last time.
    const unsigned long long watched = Transform::latestWatchedChange();
    if (watched != watchedChangeSeen) {
        watchedChangeSeen = watched;
        for (Collider* c : colliders) SyncColliderPose(*c);
    }
    for (BodyState* b : bodyStates) {
        if (b->inWorld) SyncBodyPose(*b, *this);
    }
}

void WorldState::SyncColliderPose(Collider& c) {
    ColliderState& s = c.state();
    if (s.placement == Placement::None || s.placement == Placement::BodyChild) return;
    const std::uint64_t stamp = ChainStamp(c.transform());
    if (stamp == s.stamp) return;
    s.stamp = stamp;
    WatchChain(c.transform());  // it may hang from other transforms now
    // Moved under (or out from under) a body: placed again at the next sync.
    if (s.placement != Placement::Character) {
        Rigidbody* body = BodyFor(c);
        const Rigidbody* wanted = s.placement == Placement::Static && c.IsStaticOnly() ? nullptr : body;
        if (wanted != s.body) dirty = true;
    }
    if (ShapeScale(c.transform()) != s.builtScale) {
        s.shapeDirty = true;
        dirty = true;
        return;
    }
    s.object->setWorldTransform(ColliderPose(c).ToBt());
    world.updateSingleAabb(s.object.get());
}

void WorldState::SettleBoxes() {
    for (Rigidbody* b : bodies) {
        BodyState& s = b->state();
        if (!s.boxStale) continue;
        world.updateSingleAabb(s.body.get());
        s.boxStale = false;
    }
}

void WorldState::ApplyGlobalSettings() {
    const GlobalSettings& g = Settings();
    if (g.gravity != gravity) {
        gravity = g.gravity;
        world.setGravity(ToBt(gravity));
        for (Rigidbody* b : bodies) ConfigureBody(*b);
    }
    if (g.version != matrixVersion) {
        matrixVersion = g.version;
        RefilterAll();
    }
}

void WorldState::RefilterAll() {
    for (Collider* c : colliders) {
        ColliderState& s = c->state();
        if (s.placement == Placement::None || s.placement == Placement::BodyChild) continue;
        s.link.collidesWith = Settings().CollideMask(s.link.layers);
        world.removeCollisionObject(s.object.get());
        world.addCollisionObject(s.object.get(), 1, -1);
    }
    for (Rigidbody* b : bodies) {
        BodyState& s = b->state();
        s.link.collidesWith = Settings().CollideMask(s.link.layers);
        if (!s.inWorld) continue;
        world.removeRigidBody(s.body.get());
        world.addRigidBody(s.body.get(), 1, -1);
        s.boxStale = false;
        ConfigureBody(*b);
    }
}

void WorldState::MigrateStrays() {
    // Where PhysicsWorld::For would put a component, told from scenes alone: this runs every step,
    // and looking the worlds up costs more than the rare move itself.
    Engine* engine = Engine::Current();
    auto stray = [this, engine](const Component* c) {
        const Scene& home = c->gameObject().scene();
        if (engine && &home == &engine->persistentScene()) return &engine->activeScene() != &scene;
        return &home != &scene;
    };
    auto anyStray = [&stray](const auto& list) { return std::any_of(list.begin(), list.end(), stray); };
    if (!anyStray(wheels) && !anyStray(joints) && !anyStray(colliders) && !anyStray(bodies)) return;
    auto target = [](const Component* c) -> PhysicsWorld& { return PhysicsWorld::For(*c); };
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels)) {
        if (!stray(w)) continue;
        owner.RemoveWheel(*w);
        target(w).AddWheel(*w);
    }
    for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(joints)) {
        if (!stray(j)) continue;
        owner.RemoveJoint(*j);
        target(j).AddJoint(*j);
    }
    for (Collider* c : std::vector<Collider*>(colliders)) {
        if (!stray(c)) continue;
        owner.RemoveCollider(*c);
        target(c).AddCollider(*c);
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(bodies)) {
        if (!stray(b)) continue;
        owner.RemoveBody(*b);
        target(b).AddBody(*b);
    }
}

}  // namespace engine::detail
