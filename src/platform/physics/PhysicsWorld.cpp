/*
 * Runs the physics of one scene: components register here, Step advances the simulation, and
 * queries read the same state. Registration mostly just updates lists and sets a dirty flag; the
 * next Sync brings the Bullet world up to date, and queries call it first. Step pushes transforms
 * in, simulates and gathers contacts, which wait until DeliverCallbacks. AreaCasts answers sphere
 * casts from objects gathered once for a box, and goes back to the world when those can't settle a
 * cast.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/BodySync.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Queries.h"
#include "platform/physics/detail/WorldState.h"

namespace engine {

namespace {

// Keeps the order of the remaining items and does nothing if the item is absent.
template <class T>
void EraseOne(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

detail::QueryFilter MakeFilter(int layerMask, QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    detail::QueryFilter f;
    f.layerMask = static_cast<std::uint32_t>(layerMask);
    f.ignoreRoot = ignoreRoot;
    // An explicit choice overrides the global setting, which is read at query time and so applies
    // from the next query on.
    f.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                    (triggers == QueryTriggerInteraction::UseGlobal && detail::Settings().queriesHitTriggers);
    return f;
}

void FillHit(RaycastHit& out, const detail::QueryHit& h) {
    out.point = h.point;
    out.normal = h.normal;
    out.distance = h.distance;
    out.collider = h.collider;
    Rigidbody* body = h.collider->state().body;
    out.rigidbody = body;
    // For a collider on a body, the transform is the body's while gameObject stays the collider's
    // own, so the two can belong to different objects.
    out.transform = body ? &body->transform() : &h.collider->transform();
    out.gameObject = &h.collider->gameObject();
}

bool UsableDirection(glm::vec3 direction, glm::vec3& unit) {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is refused too. A direction (0, 0, 5) passes and
    // becomes (0, 0, 1).
    if (!(len > 1e-9f) || !std::isfinite(len)) return false;
    unit = direction / len;
    return true;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) : state_(std::make_unique<detail::WorldState>(*this, scene)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components of objects that moved to another scene live on there.
    state_->MigrateStrays();
    // Must come after the migration, which works on this state.
    state_.reset();
}

Scene& PhysicsWorld::scene() const { return state_->scene; }

PhysicsWorld& PhysicsWorld::For(const Component& component) {
    Scene& home = component.gameObject().scene();
    Engine* engine = Engine::Current();
    // Objects of the persistent scene are simulated in the active scene's world, so they can meet
    // its colliders.
    if (engine && &home == &engine->persistentScene()) return engine->activeScene().GetSystem<PhysicsWorld>();
    return home.GetSystem<PhysicsWorld>();
}

// Passing 0 substeps makes Bullet advance by dt in one step, with no time carried over to the next
// call. Whatever joints and wheels set in PreStep has to be in place before that.
void PhysicsWorld::Step(float dt) {
    detail::WorldState& s = *state_;
    s.ScanForChanges();
    SyncTransforms();
    // A zero, negative or NaN dt still syncs transforms but simulates nothing and gathers no
    // contacts.
    if (!(dt > 0.0f)) {
        s.SettleBoxes();
        return;
    }
    for (detail::BodyState* b : s.bodyStates) {
        if (b->inWorld) detail::PrepareBodyStep(*b, dt);
    }
    for (ConfigurableJoint* j : s.joints) j->PreStep(s, dt);
    for (WheelCollider* w : s.wheels) w->PreStep(s, dt);
    // A step of next to no length does not step at all, nor set any box.
    if (s.world.stepSimulation(dt, 0, dt) == 0) s.SettleBoxes();
    detail::FinishBodySteps(s.bodyStates);
    // Only gathered here; delivery is separate so that other worlds can step before game code
    // runs.
    s.contacts.Gather(s.dispatcher);
}

void PhysicsWorld::DeliverCallbacks() { state_->contacts.Deliver(); }

void PhysicsWorld::SyncTransforms() {
    detail::WorldState& s = *state_;
    s.Sync();
    s.SyncPoses();
    // Syncing poses can itself mark the world dirty, which needs a second pass before anything is
    // simulated or queried.
    if (s.dirty) s.Sync();
}

bool PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, const Transform* ignoreRoot) {
    glm::vec3 unit;
    if (!(maxDistance > 0.0f) || !UsableDirection(direction, unit)) return false;
    // Brings in colliders registered since the last step, but does not push moved transforms; that
    // takes SyncTransforms.
    state_->Sync();
    const float length = detail::ClipCastLength(*state_, origin, maxDistance, 0.0f);
    detail::QueryHit h;
    if (!detail::RayClosest(*state_, origin, unit, length, MakeFilter(layerMask, triggers, ignoreRoot), h)) return false;
    if (hit) FillHit(*hit, h);
    return true;
}

bool PhysicsWorld::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                              int layerMask, QueryTriggerInteraction triggers, const Transform* ignoreRoot,
                              bool exact) {
    glm::vec3 unit;
    if (!(maxDistance > 0.0f) || !UsableDirection(direction, unit)) return false;
    state_->Sync();
    // A zero or negative radius is raised to 0.1 mm, so the sweep has a real sphere to work with.
    const float r = std::max(radius, 1e-4f);
    const float length = detail::ClipCastLength(*state_, origin, maxDistance, r);
    const detail::QueryFilter filter = MakeFilter(layerMask, triggers, ignoreRoot);
    detail::QueryHit h;
    // Both branches fill the same hit; `exact` only chooses between the dedicated sphere sweep and
    // the general shape sweep with a sphere probe.
    if (exact) {
        if (!detail::ExactSphereSweepClosest(*state_, r, origin, unit, length, filter, h)) return false;
    } else {
        btSphereShape probe(r);
        const detail::Pose from{origin, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
        if (!detail::SweepClosest(*state_, probe, from, unit, length, filter, {}, h)) return false;
    }
    if (hit) FillHit(*hit, h);
    return true;
}

void PhysicsWorld::OverlapSphere(glm::vec3 center, float radius, int layerMask, QueryTriggerInteraction triggers,
                                 const Transform* ignoreRoot, const std::function<bool(Collider&)>& onCollider) {
    // Refuses negative and NaN radii; zero passes and is raised to the minimum below.
    if (!(radius >= 0.0f)) return;
    state_->Sync();
    detail::SphereOverlaps(*state_, center, std::max(radius, 1e-4f), MakeFilter(layerMask, triggers, ignoreRoot), onCollider);
}

void PhysicsWorld::CastsWithin(glm::vec3 lo, glm::vec3 hi, int layerMask, QueryTriggerInteraction triggers,
                               const Transform* ignoreRoot, const std::function<void(const AreaCasts&)>& casts) {
    state_->Sync();
    // One buffer per depth of nesting, kept between calls.
    thread_local std::vector<std::vector<detail::AreaObject>> buffers;
    // Counts the calls now running on this thread. A cast callback that calls CastsWithin again
    // gets buffer 1 while the outer call still reads buffer 0.
    thread_local std::size_t depth = 0;
    if (buffers.size() <= depth) buffers.resize(depth + 1);
    std::vector<detail::AreaObject>& objects = buffers[depth];
    detail::ObjectsMeeting(*state_, lo, hi, MakeFilter(layerMask, triggers, ignoreRoot), objects);
    ++depth;
    struct Leave {
        // A destructor lowers the depth even if the callback throws.
        ~Leave() { --depth; }
    } leave;
    // Passes the data pointer and count, not the vector: a nested call may grow `buffers` and move
    // the vectors, but their heap storage stays put. The AreaCasts is a temporary and must not
    // outlive the callback.
    casts(AreaCasts(*this, lo, hi, layerMask, triggers, ignoreRoot, objects.data(), objects.size()));
}

// Tests the box around the whole swept sphere. Going 5 m along x from 0 with r = 0.5, the area
// must reach from -0.51 to 5.51 on x. An infinite length fails in a finite area.
bool AreaCasts::Holds(glm::vec3 origin, float r, glm::vec3 unit, float length) const {
    // What lies in the box, with room for rounding, is what was gathered.
    constexpr float kRoom = 0.01f;
    const glm::vec3 end = origin + unit * length;
    return glm::all(glm::greaterThanEqual(glm::min(origin, end) - (r + kRoom), lo_)) &&
           glm::all(glm::lessThanEqual(glm::max(origin, end) + (r + kRoom), hi_));
}

bool AreaCasts::SphereCast(glm::vec3 origin, float radius, glm::vec3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask) const {
    glm::vec3 unit;
    if (!(maxDistance > 0.0f) || !UsableDirection(direction, unit)) return false;
    const float r = std::max(radius, 1e-4f);
    const auto mask = static_cast<std::uint32_t>(layerMask);
    // True when the mask asks for no layer beyond those gathered: with layers 0b0110, mask 0b0010
    // qualifies but 0b1010 does not.
    const bool gathered = (mask & ~layers_) == 0;
    const std::span<const detail::AreaObject> objects(objects_, count_);
    // Most casts meet none of the boxes even at their full length: nothing to clip or sweep.
    if (gathered && Holds(origin, r, unit, maxDistance) && !detail::AnyBoxMeets(objects, origin, unit, maxDistance, r, mask)) {
        return false;
    }
    const float length = detail::ClipCastLength(world_.state(), origin, maxDistance, r);
    // Checked again with the clipped length, since a cast too long for the area at maxDistance may
    // fit once clipped.
    if (!gathered || !Holds(origin, r, unit, length)) {
        return world_.SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers_, ignoreRoot_);
    }
    detail::QueryHit h;
    bool decided = true;
    const bool found =
        detail::SphereSweepAmong(r, origin, unit, length, MakeFilter(layerMask, triggers_, ignoreRoot_), objects, h, decided);
    // The gathered objects couldn't settle this cast, so the full world query repeats it from the
    // original arguments.
    if (!decided) return world_.SphereCast(origin, radius, direction, &hit, maxDistance, layerMask, triggers_, ignoreRoot_);
    if (!found) return false;
    FillHit(hit, h);
    return true;
}

// Brackets the result of a cast without fully solving it. A default CastBounds means nothing could
// be established; a leading true with the other flags false means a certain miss.
CastBounds AreaCasts::SphereCastBounds(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                                       int layerMask) const {
    glm::vec3 unit;
    if (!(maxDistance > 0.0f) || !UsableDirection(direction, unit)) return CastBounds{true, false, false, 0.0f, 0.0f};
    const float r = std::max(radius, 1e-4f);
    const auto mask = static_cast<std::uint32_t>(layerMask);
    if ((mask & ~layers_) != 0) return CastBounds{};
    const detail::QueryFilter filter = MakeFilter(layerMask, triggers_, ignoreRoot_);
    detail::SweepBounds b;
    // Each call overwrites b, so b is meaningful only after the latest call returned true.
    auto bound = [&](float length) {
        return Holds(origin, r, unit, length) &&
               detail::BoundSphereSweepAmong(r, origin, unit, length, filter, {objects_, count_}, b);
    };
    // As SphereCast: a cast meeting nothing at its full length meets nothing clipped either.
    const bool full = bound(maxDistance);
    if (full && !b.mayHit) return CastBounds{true, false, false, 0.0f, 0.0f};
    const float length = detail::ClipCastLength(world_.state(), origin, maxDistance, r);
    // The first bounds are reused only if they succeeded and clipping changed nothing; otherwise
    // they are worked out again for the shorter length.
    if (!(full && length == maxDistance) && !bound(length)) return CastBounds{};
    return CastBounds{true, b.mayHit, b.mustHit, b.nearest, b.farthest};
}

void PhysicsWorld::AddCollider(Collider& collider) {
    // Adding twice is harmless. A collider in another world has to be removed there first, as that
    // world's list is not touched here.
    if (collider.world() == this) return;
    state_->colliders.push_back(&collider);
    collider.BindWorld(this);
    state_->dirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider.world() != this) return;
    state_->Unplace(collider);
    // Drops its contacts, so a later delivery doesn't refer to a collider that has left.
    state_->contacts.Forget(collider);
    EraseOne(state_->colliders, &collider);
    collider.BindWorld(nullptr);
    state_->dirty = true;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    if (body.world() == this) return;
    body.state().transform = &body.transform();
    state_->bodies.push_back(&body);
    // The two lists are parallel views of the same bodies and must gain and lose entries together;
    // Step walks this one.
    state_->bodyStates.push_back(&body.state());
    body.BindWorld(this);
    body.state().shapeDirty = true;
    state_->dirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    if (body.world() != this) return;
    // Taken out of the simulation while it is still listed and bound to this world.
    state_->Withdraw(body);
    EraseOne(state_->bodies, &body);
    EraseOne(state_->bodyStates, &body.state());
    body.BindWorld(nullptr);
    state_->dirty = true;
}

void PhysicsWorld::AddJoint(ConfigurableJoint& joint) {
    if (joint.world() == this) return;
    state_->joints.push_back(&joint);
    joint.BindWorld(this);
    state_->dirty = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint& joint) {
    if (joint.world() != this) return;
    // Detaching needs this world's state, so it comes before unbinding.
    joint.Detach(*state_);
    EraseOne(state_->joints, &joint);
    joint.BindWorld(nullptr);
}

void PhysicsWorld::AddWheel(WheelCollider& wheel) {
    if (wheel.world() == this) return;
    // No dirty flag needed: wheels are only visited by Step, which reads this list directly.
    state_->wheels.push_back(&wheel);
    wheel.BindWorld(this);
}

void PhysicsWorld::RemoveWheel(WheelCollider& wheel) {
    if (wheel.world() != this) return;
    EraseOne(state_->wheels, &wheel);
    wheel.BindWorld(nullptr);
}

// Only sets a flag, so many changes between two syncs are handled together.
void PhysicsWorld::MarkDirty() { state_->dirty = true; }

}  // namespace engine
