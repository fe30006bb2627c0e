/*
 * Records the state a Bullet world has at the start of each internal tick, then replays those
 * steps in a separate copy of the world, timing the ticks on both sides. StepRecorder fills a list
 * of steps through the world's tick callbacks, and Take hands it over. BulletMirror copies the
 * world's objects and joints, and Replay feeds it the list. Saved entries carry no identity: they
 * are matched to the copies by index, so both sides must walk the world in the same order with the
 * same filter. The mirror borrows the source's collision shapes, which must outlive it.
 */
#include "support/BulletMirror.h"

#include <stdexcept>

#include <emmintrin.h>
#include <unordered_map>

namespace benchsupport {

namespace {

// The objects whose state a step changes: everything but static ones.
bool Moves(const btCollisionObject& o) { return btRigidBody::upcast(&o) && !o.isStaticObject(); }

// The type is checked before the cast, since Bullet hands out joints by their base type. Null for
// other kinds.
btGeneric6DofSpring2Constraint* SixAxis(btTypedConstraint* c) {
    return c->getConstraintType() == D6_SPRING_2_CONSTRAINT_TYPE ? static_cast<btGeneric6DofSpring2Constraint*>(c)
                                                                  : nullptr;
}

// Which of a joint's ERP and CFM values are its own rather than the solver's: Bullet keeps them
// in a protected field, reached through a member pointer taken in a derived class.
struct FlagsAccess : btGeneric6DofSpring2Constraint {
    // The member pointer is named through the derived class, which gets past the protection, but
    // its type belongs to the base. That is why it can be applied to a joint that is not a
    // FlagsAccess.
    static int& Of(btGeneric6DofSpring2Constraint& c) { return c.*(&FlagsAccess::m_flags); }
};

// Overwrites step with the world's present state. Clearing a vector keeps its memory, so a step
// that is reused does not allocate again while the number of bodies and joints stays the same.
void Capture(btDiscreteDynamicsWorld& world, StepInput& step) {
    step.bodies.clear();
    step.joints.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        // The mirror's constructor picks its bodies with this same test, which keeps index i the
        // same body on both sides.
        if (!Moves(*objects[i])) continue;
        const btRigidBody& b = *btRigidBody::upcast(objects[i]);
        // The values are given by position, so their order must follow the fields of BodyInput.
        // The total force already includes gravity when this runs in a pre-tick callback, because
        // Bullet applies gravity before calling it.
        step.bodies.push_back({b.getWorldTransform(), b.getInterpolationWorldTransform(), b.getLinearVelocity(),
                               b.getAngularVelocity(), b.getInterpolationLinearVelocity(),
                               b.getInterpolationAngularVelocity(), b.getTotalForce(), b.getTotalTorque(),
                               b.getActivationState()});
    }
    for (int i = 0; i < world.getNumConstraints(); ++i) {
        btGeneric6DofSpring2Constraint* c = SixAxis(world.getConstraint(i));
        if (!c) continue;
        JointInput j;
        // The whole motor is copied by value, with its limits, springs and targets, so later
        // changes in the game do not reach the recording.
        for (int a = 0; a < 3; ++a) j.rotation[a] = *c->getRotationalLimitMotor(a);
        j.translation = *c->getTranslationalLimitMotor();
        j.frameA = c->getFrameOffsetA();
        j.frameB = c->getFrameOffsetB();
        j.enabled = c->isEnabled();
        step.joints.push_back(j);
    }
}

// Copies `from` over `to` (of the same length) with non-temporal stores: the bytes go to memory
// without taking a cache line each. The inputs are Bullet's plain vectors and transforms, whose
// copies copy their members.
template <typename T>
void StreamOver(const std::vector<T>& from, std::vector<T>& to) {
    // Bullet's float build keeps these 4-byte aligned: stream them a 32-bit word at a time.
    static_assert(sizeof(T) % sizeof(int) == 0 && alignof(T) >= alignof(int));
    const auto* source = reinterpret_cast<const int*>(from.data());
    auto* target = reinterpret_cast<int*>(to.data());
    // Length in 32-bit words: two elements of 64 bytes are 32 words.
    const std::size_t words = from.size() * sizeof(T) / sizeof(int);
    for (std::size_t i = 0; i < words; ++i) _mm_stream_si32(target + i, source[i]);
}

}  // namespace

// A Bullet world has one user pointer shared by its tick callbacks, so a world that already has
// one is refused rather than taken over. The recorder must not move while attached, as the world
// keeps its address.
StepRecorder::StepRecorder(btDiscreteDynamicsWorld& world, std::size_t expectedSteps) : world_(world) {
    if (world_.getWorldUserInfo()) throw std::logic_error("the world already has a tick callback");
    Capture(world_, scratch_);
    // Each slot is a full copy with its own storage of the right size, which lets PreTick
    // overwrite it without allocating.
    steps_.assign(expectedSteps, scratch_);  // every page touched now, not while the game steps
    world_.setInternalTickCallback(&StepRecorder::PreTick, this, true);
    world_.setInternalTickCallback(&StepRecorder::PostTick, this, false);
}

// Also clears the user pointer, so another recorder can be attached to the world afterwards.
StepRecorder::~StepRecorder() {
    world_.setInternalTickCallback(nullptr, nullptr, true);
    world_.setInternalTickCallback(nullptr, nullptr, false);
}

// Hands over the recorded steps and leaves the recorder empty. Slots prepared but never used are
// cut off: with 500 expected and 480 recorded, 480 are returned. Later ticks are appended one by
// one, since the prepared slots are gone.
std::vector<StepInput> StepRecorder::Take() {
    // Non-temporal stores are weakly ordered. The fence completes them before the steps are passed
    // on.
    _mm_sfence();
    steps_.resize(recorded_);
    recorded_ = 0;
    return std::move(steps_);
}

// Captures into the scratch step first and then moves it to its slot, so the slot's memory is only
// written, never read back through the cache.
void StepRecorder::PreTick(btDynamicsWorld* world, btScalar) {
    const auto started = std::chrono::steady_clock::now();
    auto* self = static_cast<StepRecorder*>(world->getWorldUserInfo());
    Capture(self->world_, self->scratch_);
    if (self->recorded_ < self->steps_.size()) {
        StepInput& slot = self->steps_[self->recorded_];
        // StreamOver writes without resizing, so it may only be used when both lengths agree.
        if (slot.bodies.size() == self->scratch_.bodies.size() && slot.joints.size() == self->scratch_.joints.size()) {
            StreamOver(self->scratch_.bodies, slot.bodies);
            StreamOver(self->scratch_.joints, slot.joints);
        } else {
            slot = self->scratch_;  // bodies came or went: this repetition is not replayed anyway
        }
    } else {
        // More ticks than expected still get recorded, at the price of growing the vector during
        // the run.
        self->steps_.push_back(self->scratch_);
    }
    ++self->recorded_;
    self->spent_ += std::chrono::steady_clock::now() - started;
    // Started last, so the recording above is not counted as part of the tick. Its cost goes into
    // spent_ instead.
    self->tick_.Start();
}

void StepRecorder::PostTick(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<StepRecorder*>(world->getWorldUserInfo());
    // The clock is read before the tick is stopped, so the cost of stopping it counts as the
    // recorder's own.
    const auto started = std::chrono::steady_clock::now();
    self->tick_.Stop();
    self->spent_ += std::chrono::steady_clock::now() - started;
}

// Copies objects first and joints second, because a joint needs the copies of its two bodies. The
// tick callbacks are set last, once everything is in place.
BulletMirror::BulletMirror(btDiscreteDynamicsWorld& source) {
    world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &configuration_);
    world_->setGravity(source.getGravity());
    world_->setForceUpdateAllAabbs(source.getForceUpdateAllAabbs());
    // Casting to the base struct copies all of the solver's settings in one assignment.
    static_cast<btContactSolverInfoData&>(world_->getSolverInfo()) = source.getSolverInfo();
    world_->getPairCache()->setOverlapFilterCallback(source.getPairCache()->getOverlapFilterCallback());
    auto* sourceDispatcher = static_cast<btCollisionDispatcher*>(source.getDispatcher());
    dispatcher_.setDispatcherFlags(sourceDispatcher->getDispatcherFlags());
    dispatcher_.setNearCallback(sourceDispatcher->getNearCallback());

    // From each source object to its copy, used below to connect the joints.
    std::unordered_map<const btCollisionObject*, btCollisionObject*> copies;
    const btCollisionObjectArray& objects = source.getCollisionObjectArray();
    sourceObjects_ = objects.size();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& o = *objects[i];
        std::unique_ptr<btCollisionObject> copy;
        if (const btRigidBody* b = btRigidBody::upcast(&o)) {
            // Bullet stores the inverse mass: 0.5 gives a mass of 2, and 0 stays 0, which means a
            // body that forces cannot move.
            const btScalar mass = b->getInvMass() > 0.0f ? 1.0f / b->getInvMass() : 0.0f;
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, const_cast<btCollisionShape*>(b->getCollisionShape()),
                                                          b->getLocalInertia());
            auto body = std::make_unique<btRigidBody>(info);
            // Replaces the value the constructor derived from mass and local inertia, so an
            // inverse inertia set by hand on the source carries over.
            body->setInvInertiaDiagLocal(b->getInvInertiaDiagLocal());
            body->updateInertiaTensor();
            body->setDamping(b->getLinearDamping(), b->getAngularDamping());
            body->setSleepingThresholds(b->getLinearSleepingThreshold(), b->getAngularSleepingThreshold());
            body->setLinearFactor(b->getLinearFactor());
            body->setAngularFactor(b->getAngularFactor());
            body->setFlags(b->getFlags());
            body->setLinearVelocity(b->getLinearVelocity());
            body->setAngularVelocity(b->getAngularVelocity());
            copy = std::move(body);
        } else {
            copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
        }
        copy->setWorldTransform(o.getWorldTransform());
        copy->setInterpolationWorldTransform(o.getInterpolationWorldTransform());
        // Must come before the object is added, since Bullet treats static and kinematic bodies
        // differently when they enter a world.
        copy->setCollisionFlags(o.getCollisionFlags());
        copy->setFriction(o.getFriction());
        copy->setRollingFriction(o.getRollingFriction());
        copy->setSpinningFriction(o.getSpinningFriction());
        copy->setRestitution(o.getRestitution());
        copy->setContactProcessingThreshold(o.getContactProcessingThreshold());
        copy->setCcdMotionThreshold(o.getCcdMotionThreshold());
        copy->setCcdSweptSphereRadius(o.getCcdSweptSphereRadius());
        copy->setUserPointer(o.getUserPointer());  // the platform's filter and contact callbacks read it
        copy->setUserIndex(o.getUserIndex());
        copy->setUserIndex2(o.getUserIndex2());
        copy->setUserIndex3(o.getUserIndex3());
        // The plain setter does not change a body whose deactivation or simulation is disabled.
        // The forced one sets any state.
        copy->forceActivationState(o.getActivationState());
        // An object without a broadphase proxy has no filter to copy, so Bullet's defaults are
        // used.
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        if (auto* body = btRigidBody::upcast(copy.get())) {
            world_->addRigidBody(body, group, mask);
            // Adding a body gives it the world's gravity, so a body's own gravity can only be
            // restored afterwards.
            body->setGravity(btRigidBody::upcast(&o)->getGravity());
            if (Moves(o)) bodies_.push_back(body);
        } else {
            world_->addCollisionObject(copy.get(), group, mask);
        }
        copies[&o] = copy.get();
        objects_.push_back(std::move(copy));
    }

    sourceJoints_ = source.getNumConstraints();
    for (int i = 0; i < source.getNumConstraints(); ++i) {
        btGeneric6DofSpring2Constraint* c = SixAxis(source.getConstraint(i));
        if (!c) throw std::logic_error("only six-axis joints are mirrored");
        // Finds the copy of a joint's body. A body that is not in the world's list is returned as
        // it is.
        auto bodyOf = [&](btRigidBody& b) -> btRigidBody& {
            auto it = copies.find(&b);
            return it == copies.end() ? b : *btRigidBody::upcast(it->second);  // the shared fixed body
        };
        btRigidBody& a = bodyOf(c->getRigidBodyA());
        btRigidBody& b = bodyOf(c->getRigidBodyB());
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(a, b, c->getFrameOffsetA(), c->getFrameOffsetB(),
                                                                      c->getRotationOrder());
        for (int axis = 0; axis < 3; ++axis) *joint->getRotationalLimitMotor(axis) = *c->getRotationalLimitMotor(axis);
        *joint->getTranslationalLimitMotor() = *c->getTranslationalLimitMotor();
        // Without these flags the solver's general ERP and CFM would be used in place of the
        // values copied with the motors.
        FlagsAccess::Of(*joint) = FlagsAccess::Of(*c);
        joint->setEnabled(c->isEnabled());
        joint->setBreakingImpulseThreshold(c->getBreakingImpulseThreshold());
        joint->setOverrideNumSolverIterations(c->getOverrideNumSolverIterations());
        // Bullet does not keep the flag given to addConstraint, so it is read back from the pair:
        // bodies that ignore each other in the source are joined with collisions off here too.
        const bool linkedCollide = c->getRigidBodyA().checkCollideWith(&c->getRigidBodyB());
        world_->addConstraint(joint.get(), !linkedCollide);
        joints_.push_back(std::move(joint));
    }
    world_->setInternalTickCallback(&BulletMirror::PreTick, this, true);
    world_->setInternalTickCallback(&BulletMirror::PostTick, this, false);
}

// Takes everything out while the world still exists, joints before the bodies they connect.
BulletMirror::~BulletMirror() {
    for (auto& j : joints_) world_->removeConstraint(j.get());
    for (auto& o : objects_) world_->removeCollisionObject(o.get());
}

// Adds up the points of every contact manifold. A pair that is near but not touching may have a
// manifold with no points and adds 0.
int BulletMirror::ContactPoints(btDiscreteDynamicsWorld& world) {
    int points = 0;
    btDispatcher* dispatcher = world.getDispatcher();
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) points += dispatcher->getManifoldByIndexInternal(i)->getNumContacts();
    return points;
}

// Compares the counts taken at construction with the present ones. Once they differ, recorded
// indices no longer fit the copies.
bool BulletMirror::Matches(btDiscreteDynamicsWorld& source) const {
    return source.getCollisionObjectArray().size() == sourceObjects_ && source.getNumConstraints() == sourceJoints_;
}

// Puts the copies into a step's starting state, stopping at the shorter of the two lists. Forces
// are left to PreTick, because stepSimulation adds gravity before the tick begins.
void BulletMirror::Restore(const StepInput& step) {
    for (std::size_t i = 0; i < bodies_.size() && i < step.bodies.size(); ++i) {
        btRigidBody& b = *bodies_[i];
        const BodyInput& in = step.bodies[i];
        b.setWorldTransform(in.transform);
        b.setInterpolationWorldTransform(in.interpolationTransform);
        b.setLinearVelocity(in.linearVelocity);
        b.setAngularVelocity(in.angularVelocity);
        b.setInterpolationLinearVelocity(in.interpolationLinearVelocity);
        b.setInterpolationAngularVelocity(in.interpolationAngularVelocity);
        b.forceActivationState(in.activationState);
    }
    for (std::size_t i = 0; i < joints_.size() && i < step.joints.size(); ++i) {
        btGeneric6DofSpring2Constraint& j = *joints_[i];
        const JointInput& in = step.joints[i];
        for (int a = 0; a < 3; ++a) *j.getRotationalLimitMotor(a) = in.rotation[a];
        *j.getTranslationalLimitMotor() = in.translation;
        // Setting the frames recalculates the joint from its bodies' transforms, so the bodies are
        // restored first.
        j.setFrames(in.frameA, in.frameB);
        j.setEnabled(in.enabled);
    }
}

void BulletMirror::PreTick(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<BulletMirror*>(world->getWorldUserInfo());
    // Outside Replay there is no current step, so the callback leaves the world alone.
    if (!self->current_) return;
    const auto& in = self->current_->bodies;
    for (std::size_t i = 0; i < self->bodies_.size() && i < in.size(); ++i) {
        btRigidBody& b = *self->bodies_[i];
        // Gravity was just applied to the copy and is also part of the recorded force. Without
        // clearing it would act twice.
        b.clearForces();
        b.applyCentralForce(in[i].force);
        b.applyTorque(in[i].torque);
    }
    self->tick_.Start();
}

void BulletMirror::PostTick(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<BulletMirror*>(world->getWorldUserInfo());
    // The same condition as in PreTick, so a stop always has its start.
    if (self->current_) self->tick_.Stop();
}

// Returns the time spent in stepSimulation summed over the steps. Restore is left out, but
// reapplying the forces in PreTick is included, while tick_ covers the tick alone.
std::chrono::nanoseconds BulletMirror::Replay(const std::vector<StepInput>& steps, float dt) {
    std::chrono::nanoseconds spent{0};
    for (const StepInput& step : steps) {
        Restore(step);
        // Points into the caller's list, so it is reset after the loop and never outlives that
        // list.
        current_ = &step;
        const auto start = std::chrono::steady_clock::now();
        world_->stepSimulation(dt, 0, dt);
        spent += std::chrono::steady_clock::now() - start;
    }
    current_ = nullptr;
    return spent;
}

}  // namespace benchsupport
