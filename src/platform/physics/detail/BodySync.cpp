#include "platform/physics/detail/BodySync.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/SmallStableSort.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyBox.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/ColliderState.h"
#include "platform/physics/detail/GlobalSettings.h"
#include "platform/physics/detail/Poses.h"
#include "platform/physics/detail/TransformStamp.h"
#include "platform/physics/detail/WorldState.h"

namespace engine::detail {

namespace {

std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(std::clamp(layer, 0, 31)); }

Pose ComOffset(glm::vec3 com) { return {com, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)}; }

// Volume-weighted centroid of the children, in the body object's frame.
glm::vec3 Centroid(const BodyState& s) {
    if (s.children.empty()) return glm::vec3(0.0f);
    glm::vec3 sum(0.0f);
    float total = 0.0f;
    for (const Collider* c : s.children) {
        const float v = c->Volume(c->state().builtScale);
        sum += c->state().relative.position * v;
        total += v;
    }
    if (total > 0.0f) return sum / total;
    for (const Collider* c : s.children) sum += c->state().relative.position;
    return sum / static_cast<float>(s.children.size());
}

// Principal moments for 1 kg spread over the children by volume, about `com`. Products of
// inertia are dropped: Bullet wants the tensor diagonal in the body's axes.
glm::vec3 InertiaPerKg(const BodyState& s, glm::vec3 com) {
    if (s.children.empty()) return glm::vec3(1.0f / 6.0f);
    float total = 0.0f;
    for (const Collider* c : s.children) total += c->Volume(c->state().builtScale);
    glm::mat3 sum(0.0f);
    for (const Collider* c : s.children) {
        const ColliderState& cs = c->state();
        const float share = total > 0.0f ? c->Volume(cs.builtScale) / total : 1.0f / static_cast<float>(s.children.size());
        btVector3 local;
        cs.holder.shape->calculateLocalInertia(share, local);
        const glm::mat3 r = glm::mat3_cast(cs.relative.rotation);
        glm::mat3 inertia = r * glm::mat3(glm::vec3(local.x(), 0, 0), glm::vec3(0, local.y(), 0), glm::vec3(0, 0, local.z())) *
                            glm::transpose(r);
        const glm::vec3 d = cs.relative.position - com;
        inertia += share * (glm::dot(d, d) * glm::mat3(1.0f) - glm::outerProduct(d, d));
        sum += inertia;
    }
    const float floor = 1e-6f;
    return {std::max(sum[0][0], floor), std::max(sum[1][1], floor), std::max(sum[2][2], floor)};
}

WorldState* WorldOf(const Rigidbody& body) { return body.world() ? &body.world()->state() : nullptr; }

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}

// Child colliders below the body object may have been moved within it by game code.
[[gnu::noinline]] void SyncChildren(Rigidbody& body, WorldState& world) {
    BodyState& s = body.state();
    std::optional<Pose> inverse;  // worked out for the first child that moved
    bool moved = false;
    for (std::size_t i = 0; i < s.children.size(); ++i) {
        Collider* c = s.children[i];
        ColliderState& cs = c->state();
        const std::uint64_t stamp = ChainStamp(c->transform(), &body.transform());
        if (stamp == cs.stamp) continue;
        cs.stamp = stamp;
        if (world.BodyFor(*c) != &body) {
            world.dirty = true;  // re-parented away: placed again at the next sync
            continue;
        }
        if (ShapeScale(c->transform()) != cs.builtScale) {
            cs.shapeDirty = true;
            s.shapeDirty = true;
            continue;
        }
        if (!inverse) inverse = ObjectPose(body.transform()).Inverse();
        cs.relative = *inverse * ColliderPose(*c);
        s.compound->updateChildTransform(static_cast<int>(i), (ComOffset(-s.com) * cs.relative).ToBt(), false);
        moved = true;
    }
    if (moved) s.compound->recalculateLocalAabb();
}

// The body's colliders are built again at the world's next sync, for a new scale.
[[gnu::noinline]] void RebuildForScale(BodyState& s, WorldState& world) {
    for (Collider* c : s.children) c->state().shapeDirty = true;
    s.shapeDirty = true;
    world.dirty = true;
}

}  // namespace

void ConfigureBody(Rigidbody& body) {
    BodyState& s = body.state();
    btRigidBody& b = *s.body;
    int flags = b.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body.isKinematic()) {
        b.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps marks a massless body static; a kinematic one must stay in the list of
        // moving bodies so Bullet derives its velocity from its motion.
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
    } else {
        b.setMassProps(body.mass(), ToBt(s.inertiaPerKg * body.mass()));
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    b.setCollisionFlags(flags);
    b.updateInertiaTensor();

    const RigidbodyConstraints c = body.constraints();
    auto freeAxis = [c](RigidbodyConstraints flag) { return HasFlag(c, flag) ? 0.0f : 1.0f; };
    b.setLinearFactor({freeAxis(RigidbodyConstraints::FreezePositionX), freeAxis(RigidbodyConstraints::FreezePositionY),
                       freeAxis(RigidbodyConstraints::FreezePositionZ)});
    b.setAngularFactor({freeAxis(RigidbodyConstraints::FreezeRotationX), freeAxis(RigidbodyConstraints::FreezeRotationY),
                        freeAxis(RigidbodyConstraints::FreezeRotationZ)});

    const bool gravity = body.useGravity() && !body.isKinematic();
    b.setFlags(gravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.setGravity(gravity ? ToBt(Settings().gravity) : btVector3(0, 0, 0));
    s.link.dynamic = !body.isKinematic();
    s.kinematic = body.isKinematic();
}

void RebuildBody(Rigidbody& body, WorldState& world) {
    BodyState& s = body.state();
    if (s.inWorld) world.world.removeRigidBody(s.body.get());
    s.inWorld = false;

    const Pose objectPose = ObjectPose(body.transform());
    const Pose inverse = objectPose.Inverse();
    std::uint32_t layers = 0;
    s.childrenBelow = false;
    for (Collider* c : s.children) {
        ColliderState& cs = c->state();
        cs.relative = inverse * ColliderPose(*c);
        cs.stamp = ChainStamp(c->transform(), &body.transform());
        layers |= LayerBit(cs.layer);
        s.childrenBelow = s.childrenBelow || &c->transform() != &body.transform();
    }
    if (!s.customCom) s.com = Centroid(s);
    s.inertiaPerKg = InertiaPerKg(s, s.com);

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.children.size()));
    for (Collider* c : s.children) {
        compound->addChildShape((ComOffset(-s.com) * c->state().relative).ToBt(), c->state().holder.shape.get());
    }
    s.body->setCollisionShape(s.children.empty() ? static_cast<btCollisionShape*>(&s.empty) : compound.get());
    s.compound = std::move(compound);

    s.link.body = &body;
    s.link.layers = layers ? layers : LayerBit(body.gameObject().layer);
    s.link.collidesWith = Settings().CollideMask(s.link.layers);
    ConfigureBody(body);

    const btTransform pose = (objectPose * ComOffset(s.com)).ToBt();
    s.body->setWorldTransform(pose);
    s.body->setInterpolationWorldTransform(pose);
    world.world.addRigidBody(s.body.get(), 1, -1);
    s.inWorld = true;
    s.boxStale = false;
    s.shapeDirty = false;
    ++s.comRevision;
    RecordPose(body);
}

void MoveCenterOfMass(Rigidbody& body, glm::vec3 com) {
    BodyState& s = body.state();
    const glm::vec3 delta = com - s.com;
    if (!s.inWorld || s.shapeDirty) {
        s.com = com;
        return;
    }
    if (delta == glm::vec3(0.0f)) return;
    for (int i = 0; i < s.compound->getNumChildShapes(); ++i) {
        btTransform t = s.compound->getChildTransform(i);
        t.setOrigin(t.getOrigin() - ToBt(delta));
        s.compound->updateChildTransform(i, t, false);
    }
    s.compound->recalculateLocalAabb();

    // The object stays put: the Bullet origin (the centre of mass) shifts within it, and
    // takes on the velocity of the point it moved to.
    btRigidBody& b = *s.body;
    const btVector3 shift = b.getWorldTransform().getBasis() * ToBt(delta);
    btTransform t = b.getWorldTransform();
    t.setOrigin(t.getOrigin() + shift);
    b.setWorldTransform(t);
    btTransform previous = b.getInterpolationWorldTransform();
    previous.setOrigin(previous.getOrigin() + shift);
    b.setInterpolationWorldTransform(previous);
    if (!body.isKinematic()) b.setLinearVelocity(b.getLinearVelocity() + b.getAngularVelocity().cross(shift));
    s.com = com;
    ++s.comRevision;
    if (WorldState* w = WorldOf(body)) {
        w->world.updateSingleAabb(&b);
        s.boxStale = false;
    }
}

Pose BodyObjectPose(const BodyState& s) { return Pose::FromBt(s.body->getWorldTransform()) * ComOffset(-s.com); }

Pose BodyObjectPose(const Rigidbody& body) { return BodyObjectPose(body.state()); }

namespace {

void PlaceBody(BodyState& s, WorldState* world, const Pose& objectPose, bool teleport) {
    const btTransform t = (objectPose * ComOffset(s.com)).ToBt();
    s.body->setWorldTransform(t);
    if (teleport) s.body->setInterpolationWorldTransform(t);
    if (world && s.inWorld) s.boxStale = PlaceBodyBox(*world, *s.body, teleport);
}

void RecordPose(BodyState& s, const Transform& t) {
    s.stamp = ChainStamp(t);
    s.lastPose = ObjectPose(t);
    s.lastScale = ShapeScale(t);
}

// MovePosition/MoveRotation targets, taken at the step they wait for.
[[gnu::noinline]] void ApplyMoveTargets(BodyState& s, WorldState& world) {
    Rigidbody& body = *s.link.body;
    const Pose current = BodyObjectPose(s);
    const Pose target{s.movePosition.value_or(current.position), s.moveRotation.value_or(current.rotation)};
    PlaceBody(s, &world, target, !body.isKinematic());
    s.writeBack = body.isKinematic();
    if (!body.isKinematic()) {
        body.transform().SetPositionAndRotation(target.position, target.rotation);
        RecordPose(s, body.transform());
    }
    s.movePosition.reset();
    s.moveRotation.reset();
    s.moveQueued = false;
}

// The cap on the angular speed, for a body with one.
[[gnu::noinline]] void CapAngularSpeed(BodyState& s) {
    btRigidBody& b = *s.body;
    const float cap = s.link.body->maxAngularVelocity();
    const float speed = b.getAngularVelocity().length();
    if (speed > cap && speed > 0.0f) b.setAngularVelocity(b.getAngularVelocity() * (cap / speed));
}

}  // namespace

void PlaceBody(Rigidbody& body, const Pose& objectPose, bool teleport) {
    PlaceBody(body.state(), WorldOf(body), objectPose, teleport);
}

void RecordPose(Rigidbody& body) { RecordPose(body.state(), body.transform()); }

void RecordPlacedPose(Rigidbody& body) {
    BodyState& s = body.state();
    const Transform& t = body.transform();
    const glm::vec3 scale = ShapeScale(t);
    if (WorldState* world = WorldOf(body); world && scale != s.lastScale) RebuildForScale(s, *world);
    s.stamp = ChainStamp(t);
    s.lastPose = ObjectPose(t);
    s.lastScale = scale;
}

void SyncBodyPose(BodyState& s, WorldState& world) {
    const Transform& t = *s.transform;
    if (const std::uint64_t stamp = ChainStamp(t); stamp != s.stamp) {
        const Pose now = ObjectPose(t);
        const glm::vec3 scale = ShapeScale(t);
        if (now.position != s.lastPose.position || now.rotation != s.lastPose.rotation) PlaceBody(s, &world, now, true);
        if (scale != s.lastScale) RebuildForScale(s, world);
        // What RecordPose would read: placing the body leaves the transform as it is.
        s.stamp = stamp;
        s.lastPose = now;
        s.lastScale = scale;
    }
    // A collider on the body's own object cannot move within it.
    if (!s.shapeDirty && s.childrenBelow) SyncChildren(*s.link.body, world);
    if (s.shapeDirty) world.dirty = true;
    if (s.moveQueued) ApplyMoveTargets(s, world);
}

void PrepareBodyStep(BodyState& s, float dt) {
    btRigidBody& b = *s.body;
    s.velocityBeforeStep = ToGlm(b.getLinearVelocity());
    BodyState::Damping& d = s.damping;
    // Steady drags and step length: nothing to compare but the step length.
    if (d.valid && d.dragsSeen && std::memcmp(&dt, &d.inputs[2], sizeof dt) == 0) return;
    const Rigidbody& body = *s.link.body;
    // Bullet scales velocities by (1 - d)^dt; pick d so a step divides them by 1 + drag × dt.
    auto bulletDamping = [dt](float drag) {
        if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
        return static_cast<float>(1.0 - std::pow(1.0 / (1.0 + static_cast<double>(drag) * dt), 1.0 / dt));
    };
    const float inputs[3] = {body.drag(), body.angularDrag(), dt};
    d.dragsSeen = true;
    if (!d.valid || std::memcmp(inputs, d.inputs, sizeof inputs) != 0) {
        d.linear = bulletDamping(inputs[0]);
        d.angular = bulletDamping(inputs[1]);
        std::memcpy(d.inputs, inputs, sizeof inputs);
        d.valid = true;
        // Only this sets the Bullet body's damping, which it keeps for the body's life.
        b.setDamping(d.linear, d.angular);
    }
}

void FinishBodySteps(const std::vector<BodyState*>& bodies) {
    thread_local std::vector<std::pair<int, BodyState*>> order;  // kept between steps, no allocation per step
    order.clear();
    for (BodyState* body : bodies) {
        BodyState& s = *body;
        if (!s.inWorld) continue;
        s.boxStale = false;  // the step set the box of every active body, which a body left stale is
        if (!s.kinematic && s.capped) CapAngularSpeed(s);  // unlimited by default: no speed to work out
        if (!s.kinematic || s.writeBack) order.emplace_back(Depth(*s.transform), &s);
    }
    // Parents first: writing a parent moves its children's transforms, which are then set again.
    SmallStableSort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, s] : order) {
        const Pose pose = BodyObjectPose(*s);
        s->transform->SetPositionAndRotation(pose.position, pose.rotation);
        s->writeBack = false;
    }
    for (BodyState* s : bodies) {
        if (s->inWorld) RecordPose(*s, *s->transform);
    }
}

}  // namespace engine::detail
