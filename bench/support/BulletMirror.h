#pragma once
// Bullet alone on exactly what a game world steps: a second Bullet world holding copies of the
// platform world's bodies, colliders and six-axis joints (same shapes, masses, frictions,
// filters, joint limits, springs and motors, same solver settings). While the game steps, a
// recorder keeps, for every step, each body's state and the forces and torques the game applied
// to it and each joint's drive settings; the mirror then steps the same steps from those states
// with those inputs. The two timings are the game's whole step and Bullet's own share of it.
#include <chrono>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

namespace benchsupport {

// What the game's step handed to Bullet, for one body.
struct BodyInput {
    btTransform transform;
    btTransform interpolationTransform;
    btVector3 linearVelocity, angularVelocity;
    btVector3 interpolationLinearVelocity, interpolationAngularVelocity;
    btVector3 force, torque;  // all the step's forces, gravity included
    int activationState = 0;
};

// A joint's drive settings as the game left them for one step.
struct JointInput {
    btRotationalLimitMotor2 rotation[3];
    btTranslationalLimitMotor2 translation;
    btTransform frameA, frameB;
    bool enabled = true;
};

struct StepInput {
    std::vector<BodyInput> bodies;
    std::vector<JointInput> joints;
};

// Bullet's own single step (collisions, solver, integration): from the end of a world's pre-tick
// callback to its post-tick callback, timed alike in the game's world and in the mirror, so the
// two say how much slower the same work runs inside the game's frame than stepped back to back.
class TickClock {
public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() { total_ += std::chrono::steady_clock::now() - start_; }
    std::chrono::nanoseconds total() const { return total_; }

private:
    std::chrono::steady_clock::time_point start_{};
    std::chrono::nanoseconds total_{0};
};

// Records every step of `world` (through Bullet's tick callbacks, which the platform leaves
// unused) until stopped. Room for `expectedSteps` is made up front and each step is written
// past the caches, so that recording evicts none of the game's or Bullet's lines: the game's
// step is then timed as it runs unrecorded.
class StepRecorder {
public:
    StepRecorder(btDiscreteDynamicsWorld& world, std::size_t expectedSteps);
    ~StepRecorder();
    std::vector<StepInput> Take();
    // Time spent recording: the bench's own work inside the game's step, taken off its figure.
    std::chrono::nanoseconds spent() const { return spent_; }
    // Bullet's own single steps within the game's steps.
    std::chrono::nanoseconds tickTime() const { return tick_.total(); }

private:
    static void PreTick(btDynamicsWorld* world, btScalar step);
    static void PostTick(btDynamicsWorld* world, btScalar step);
    btDiscreteDynamicsWorld& world_;
    std::vector<StepInput> steps_;  // made up front; the first `recorded_` hold steps
    std::size_t recorded_ = 0;
    StepInput scratch_;             // each step is captured here first, then streamed out
    std::chrono::nanoseconds spent_{0};
    TickClock tick_;
};

class BulletMirror {
public:
    // Copies what `source` holds now.
    explicit BulletMirror(btDiscreteDynamicsWorld& source);
    ~BulletMirror();
    BulletMirror(const BulletMirror&) = delete;
    BulletMirror& operator=(const BulletMirror&) = delete;

    // Contact points Bullet kept after the last step of `world`: the two worlds should agree.
    static int ContactPoints(btDiscreteDynamicsWorld& world);
    int contactPoints() { return ContactPoints(*world_); }

    // True while `source` still holds the same objects and joints as when copied.
    bool Matches(btDiscreteDynamicsWorld& source) const;
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int jointCount() const { return static_cast<int>(joints_.size()); }

    // Steps each recorded step from its recorded state with its recorded input; the time spent
    // in Bullet's step alone.
    std::chrono::nanoseconds Replay(const std::vector<StepInput>& steps, float dt);
    // Bullet's own single steps within the replayed steps, timed as the recorder times the game's.
    std::chrono::nanoseconds tickTime() const { return tick_.total(); }

private:
    static void PreTick(btDynamicsWorld* world, btScalar step);
    static void PostTick(btDynamicsWorld* world, btScalar step);
    void Restore(const StepInput& step);

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;  // in the source's order
    std::vector<btRigidBody*> bodies_;                         // the dynamic and kinematic ones, in order
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
    int sourceObjects_ = 0;
    int sourceJoints_ = 0;
    const StepInput* current_ = nullptr;
    TickClock tick_;
};

}  // namespace benchsupport
