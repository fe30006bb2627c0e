// The world skips work whose inputs did not change since the step before (layers nobody set,
// joint settings nobody touched, poses nobody moved). Each case changes something while a small
// sprung and jointed rig rides, and the run must end bit for bit where the same run ends with
// every shortcut off; it must also differ from the run without the change, or the case shows
// nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/detail/GlobalSettings.h"

namespace engine::test {
namespace {

using M = ConfigurableJointMotion;

constexpr float kStep = 0.02f;
// Sixty steps of 0.02 s make a ride of 1.2 s. A change at step 20 comes 0.4 s in, once the rig is
// moving, and leaves 40 steps for its effect to show up in the trace.
constexpr int kSteps = 60;
constexpr int kChangeAt = 20;
// This holds only because RideWith tells the physics to ignore the pair (0, 9) before it builds
// the rig.
constexpr int kLoneLayer = 9;  // does not meet the default layer

struct EventLog : Component {
    // Points at the rig's own event list. It must be set before the first callback, since Add uses
    // it unchecked; Rig::Object does so as soon as it adds the component.
    std::vector<std::string>* out = nullptr;
    // Writes one line per callback, such as "Crate enter Ground". Trace compares these lines in
    // order, so two runs must agree on the sequence of callbacks as well as on their number.
    void Add(const char* kind, const std::string& other) { out->push_back(gameObject().name + " " + kind + " " + other); }
    void OnCollisionEnter(const Collision& c) override { Add("enter", c.gameObject->name); }
    void OnCollisionExit(const Collision& c) override { Add("exit", c.gameObject->name); }
    void OnTriggerEnter(Collider& other) override { Add("trigger enter", other.gameObject().name); }
    void OnTriggerExit(Collider& other) override { Add("trigger exit", other.gameObject().name); }
};

// A frame on two jointed bodies (a wheel spinning on a steered axle, a fork on a stiff sprung
// slide with a soft limit), a trigger and a bumper on the frame, a crate falling past it and a
// ground; game code pushes the frame and steers the wheel every step, as a rider does.
struct Rig {
    GameObject* ground = nullptr;
    Rigidbody* frame = nullptr;
    Rigidbody* wheel = nullptr;
    Rigidbody* fork = nullptr;
    Rigidbody* crate = nullptr;
    ConfigurableJoint* wheelJoint = nullptr;
    ConfigurableJoint* forkJoint = nullptr;
    BoxCollider* bumper = nullptr;
    BoxCollider* sensor = nullptr;
    std::vector<Rigidbody*> bodies;
    std::vector<std::string> events;

    // Positions are given in world space even for children: the wheel sits at height 0.3 with
    // radius 0.3, so it just touches the ground, whose top is at 0. The parent is set at creation,
    // before the position.
    GameObject& Object(const char* name, glm::vec3 at, Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->transform().SetPosition(at);
        o->AddComponent<EventLog>()->out = &events;
        return *o;
    }
    Rigidbody& Body(GameObject& o, float mass) {
        auto* b = o.AddComponent<Rigidbody>();
        b->SetMass(mass);
        // The order of the Body calls (frame, fork, wheel, crate) is the order of the values in
        // each recorded step. The ground never comes through here, so only its events are traced.
        bodies.push_back(b);
        return *b;
    }

    Rig() {
        ground = &Object("Ground", {0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({60.0f, 1.0f, 60.0f});

        GameObject& f = Object("Frame", {0.0f, 0.9f, 0.0f});
        f.AddComponent<BoxCollider>()->SetSize({0.4f, 0.3f, 1.4f});
        frame = &Body(f, 20.0f);
        GameObject& b = Object("Bumper", {0.0f, 0.9f, 0.8f}, &f.transform());
        bumper = b.AddComponent<BoxCollider>();
        bumper->SetSize({0.3f, 0.2f, 0.2f});
        GameObject& s = Object("Sensor", {0.0f, 0.9f, 1.2f}, &f.transform());
        sensor = s.AddComponent<BoxCollider>();
        sensor->SetSize({0.6f, 0.6f, 0.6f});
        sensor->SetIsTrigger(true);

        GameObject& k = Object("Fork", {0.0f, 0.55f, 0.7f}, &f.transform());
        k.AddComponent<SphereCollider>()->SetRadius(0.1f);
        fork = &Body(k, 1.5f);
        forkJoint = k.AddComponent<ConfigurableJoint>();
        forkJoint->SetConnectedBody(frame);
        // Everything is locked first and yMotion is opened afterwards. The other way round, this
        // call would lock the slide again.
        forkJoint->SetLinearMotions(M::Locked);
        forkJoint->SetAngularMotions(M::Locked);
        forkJoint->yMotion = M::Limited;
        forkJoint->linearLimit.limit = 0.05f;
        forkJoint->linearLimitSpring = {30000.0f, 300.0f};
        forkJoint->yDrive.positionSpring = 20000.0f;
        forkJoint->yDrive.positionDamper = 400.0f;

        GameObject& w = Object("Wheel", {0.0f, 0.3f, 0.7f}, &f.transform());
        // The wheel's transform hangs from the frame, but its joint connects it to the fork, so
        // forces reach the frame through two joints in a row.
        w.AddComponent<SphereCollider>()->SetRadius(0.3f);
        wheel = &Body(w, 4.0f);
        wheel->SetAngularDrag(0.1f);
        wheelJoint = w.AddComponent<ConfigurableJoint>();
        wheelJoint->SetConnectedBody(fork);
        wheelJoint->SetAxis({1.0f, 0.0f, 0.0f});
        wheelJoint->SetLinearMotions(M::Locked);
        wheelJoint->SetAngularMotions(M::Locked);
        wheelJoint->angularXMotion = M::Free;
        wheelJoint->angularXDrive.positionDamper = 2.0f;

        GameObject& c = Object("Crate", {0.3f, 2.5f, 1.0f});
        c.AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        crate = &Body(c, 2.0f);
    }

    // What the rider does each step.
    void Ride(int step) {
        frame->AddForce({0.0f, 0.0f, 150.0f});
        // The roll torque changes sign every ten steps: steps 0 to 9 push one way, 10 to 19 the
        // other.
        frame->AddTorque({0.0f, 0.0f, step % 20 < 10 ? 4.0f : -4.0f});
        // Steering swings between 10 and -10. It peaks near step 16, where the sine of 1.6 is
        // almost 1, and goes through nearly one full cycle in the 60 steps.
        const float steer = 10.0f * std::sin(0.1f * static_cast<float>(step));
        wheel->SetRotation(frame->rotation() * Euler(0.0f, steer, 0.0f));
        wheelJoint->SetAxis({1.0f, 0.0f, 0.0f});
    }
};

// Every body's pose and velocities, bit for bit, and the callbacks so far.
struct Trace {
    std::vector<float> values;
    std::vector<std::string> events;
    bool operator==(const Trace& o) const {
        // The sizes are compared first so that memcmp never reads past the shorter list. Comparing
        // bytes is stricter than comparing floats: 0.0 and -0.0 count as different here.
        return events == o.events && values.size() == o.values.size() &&
               std::memcmp(values.data(), o.values.data(), values.size() * sizeof(float)) == 0;
    }
};

void Record(const Rig& rig, Trace& trace) {
    for (const Rigidbody* b : rig.bodies) {
        const glm::vec3 p = b->transform().position();
        const glm::quat r = b->transform().rotation();
        const glm::vec3 v = b->velocity();
        const glm::vec3 w = b->angularVelocity();
        // Thirteen floats per body, so four bodies over 60 steps give 3120 values.
        trace.values.insert(trace.values.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z, v.x, v.y, v.z, w.x, w.y, w.z});
    }
}

using Change = std::function<void(Rig&, int step)>;

// Runs one whole ride in a fresh engine and returns its trace; a null change gives the plain ride.
// The switch and the layer matrix are reached without the engine, so they are set before the ride
// and put back by hand after it.
Trace RideWith(const Change& change, bool skipUnchanged) {
    detail::Settings().skipUnchanged = skipUnchanged;
    Trace trace;
    {
        Engine engine;
        EnsurePhysics(engine);
        Physics::SetGravity({0.0f, -9.81f, 0.0f});
        Physics::IgnoreLayerCollision(0, kLoneLayer);
        Rig rig;
        for (int step = 0; step < kSteps; ++step) {
            // The change comes before Ride and Tick, so the step it is made in already has to take
            // account of it.
            if (change) change(rig, step);
            rig.Ride(step);
            engine.Tick(kStep);
            Record(rig, trace);
        }
        // The events are copied out here because the rig that owns them ends with this block.
        trace.events = rig.events;
    }
    // Clears every ignored pair, including the (0, 0) that one case adds, which could otherwise
    // carry over into the next ride. Starting b at a visits each of the 528 pairs once.
    for (int a = 0; a < 32; ++a) {
        for (int b = a; b < 32; ++b) Physics::IgnoreLayerCollision(a, b, false);
    }
    detail::Settings().skipUnchanged = true;
    return trace;
}

struct Case {
    const char* name;
    Change change;
};
// Found by GoogleTest through argument-dependent lookup, so a failing case is reported by name and
// not as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SkipUnchangedTest : public ::testing::TestWithParam<Case> {};

TEST_P(SkipUnchangedTest, EndsWhereWorkingEverythingOutAgainEnds) {
    // Each ride builds its own rig from the same numbers, and the comparisons rely on the
    // simulation giving identical floats for identical input.
    const Trace unchanged = RideWith(nullptr, true);
    const Trace skipping = RideWith(GetParam().change, true);
    const Trace full = RideWith(GetParam().change, false);
    EXPECT_TRUE(skipping == full) << "the shortcuts missed the change";
    EXPECT_FALSE(skipping == unchanged) << "the change changed nothing";
}

// Runs `act` once, at the step of the change.
Change At(int step, std::function<void(Rig&)> act) {
    // Both values are captured by copy, because the returned function is kept in kCases long after
    // this call has ended.
    return [step, act](Rig& rig, int now) {
        if (now == step) act(rig);
    };
}

// Cases that act at two steps test a second change made after the first has already been taken in,
// or a return to the earlier value.
const Case kCases[] = {
    {"CrateLayerLeavesTheGround", At(kChangeAt + 15, [](Rig& r) { r.crate->gameObject().layer = kLoneLayer; })},
    {"BumperLayerChangedAndBack",
     [](Rig& r, int step) {
         // The layer differs only in steps 20 and 21, so both the change and the return have to be
         // noticed.
         if (step == kChangeAt) r.bumper->gameObject().layer = kLoneLayer;
         if (step == kChangeAt + 2) r.bumper->gameObject().layer = 0;
     }},
    {"GroundLayerChanged", At(kChangeAt, [](Rig& r) { r.ground->layer = kLoneLayer; })},
    {"LayerMatrixChanged", At(kChangeAt, [](Rig&) { Physics::IgnoreLayerCollision(0, 0); })},
    {"FrameMovedByGameCode", At(kChangeAt, [](Rig& r) { r.frame->transform().SetPosition({0.0f, 1.2f, 0.3f}); })},
    {"FrameTurnedByGameCode",
     At(kChangeAt, [](Rig& r) { r.frame->transform().SetRotation(Euler(0.0f, 30.0f, 5.0f)); })},
    {"BumperMovedWithinTheFrame",
     At(kChangeAt, [](Rig& r) { r.bumper->transform().SetLocalPosition({0.1f, -0.85f, 0.7f}); })},
    {"BumperMovedToTheCrate", At(kChangeAt, [](Rig& r) { r.bumper->transform().SetParent(&r.crate->transform()); })},
    {"BumperDisabledAndEnabled",
     [](Rig& r, int step) {
         if (step == kChangeAt) r.bumper->SetEnabled(false);
         if (step == kChangeAt + 5) r.bumper->SetEnabled(true);
     }},
    {"ForkBodyDisabled", At(kChangeAt, [](Rig& r) { r.fork->SetEnabled(false); })},
    {"ForkDriveStiffened", At(kChangeAt, [](Rig& r) { r.forkJoint->yDrive.positionSpring = 40000.0f; })},
    {"ForkDamperChanged", At(kChangeAt, [](Rig& r) { r.forkJoint->yDrive.positionDamper = 100.0f; })},
    {"ForkTargetMoved", At(kChangeAt, [](Rig& r) { r.forkJoint->targetPosition = {0.0f, 0.03f, 0.0f}; })},
    {"ForkLimitNarrowed", At(kChangeAt, [](Rig& r) { r.forkJoint->linearLimit.limit = 0.002f; })},
    {"ForkLimitSpringSoftenedWhileBeyond",
     [](Rig& r, int step) {
         // At a drive spring of 20000, a load of 100 moves the fork 0.005, already past this limit
         // of 0.002. The limit's spring acts only beyond the limit, so without this step softening
         // it later might show nothing.
         if (step == kChangeAt) r.forkJoint->linearLimit.limit = 0.002f;
         if (step == kChangeAt + 5) r.forkJoint->linearLimitSpring = {300.0f, 3.0f};
     }},
    {"ForkLockedAndFreedAgain",
     [](Rig& r, int step) {
         if (step == kChangeAt) r.forkJoint->yMotion = M::Locked;
         if (step == kChangeAt + 4) r.forkJoint->yMotion = M::Limited;
     }},
    {"ForkHeavier", At(kChangeAt, [](Rig& r) { r.fork->SetMass(6.0f); })},
    {"FrameLighter", At(kChangeAt, [](Rig& r) { r.frame->SetMass(5.0f); })},
    {"FrameDragAddedAndWheelDragDropped",
     At(kChangeAt,
        [](Rig& r) {
            r.frame->SetDrag(3.0f);
            r.wheel->SetAngularDrag(0.0f);
        })},
    {"WheelDriveStiffAndBack",
     [](Rig& r, int step) {
         if (step == kChangeAt) r.wheelJoint->angularXDrive = {5000.0f, 50.0f};
         // Puts the damper back to the 2 set in the rig's constructor.
         if (step == kChangeAt + 6) r.wheelJoint->angularXDrive = {0.0f, 2.0f};
     }},
    {"WheelTargetRotationTurned",
     [](Rig& r, int step) {
         // A target rotation pulls only through a spring, so the drive is stiffened first. The
         // target turns five steps later, as a change of its own.
         if (step == kChangeAt) r.wheelJoint->angularXDrive = {5000.0f, 50.0f};
         if (step == kChangeAt + 5) r.wheelJoint->targetRotation = Euler(20.0f, 0.0f, 0.0f);
     }},
    {"WheelSteerAxisFreed", At(kChangeAt, [](Rig& r) { r.wheelJoint->angularYMotion = M::Free; })},
    {"WheelSteerAxisFreedThenDriven",
     [](Rig& r, int step) {
         // The axis is freed first, since a drive has nothing to move on a locked one. For five
         // steps it is free with its drive untouched, and then the drive alone changes.
         if (step == kChangeAt) r.wheelJoint->angularYMotion = M::Free;
         if (step == kChangeAt + 5) r.wheelJoint->angularYZDrive = {200.0f, 2.0f};
     }},
    {"ForkSideFreedThenDriven",
     [](Rig& r, int step) {
         if (step == kChangeAt) r.forkJoint->xMotion = M::Free;
         if (step == kChangeAt + 5) r.forkJoint->xDrive = {5000.0f, 100.0f};
     }},
    {"WheelSlerpDriven",
     At(kChangeAt,
        [](Rig& r) {
            r.wheelJoint->rotationDriveMode = RotationDriveMode::Slerp;
            r.wheelJoint->slerpDrive = {50.0f, 1.0f};
        })},
    {"WheelJointDisabled", At(kChangeAt, [](Rig& r) { r.wheelJoint->SetEnabled(false); })},
    {"WheelObjectDeactivatedAndBack",
     [](Rig& r, int step) {
         // The object is inactive for steps 20 to 22, while Ride goes on turning the wheel and
         // setting its joint axis, and Record goes on reading its pose.
         if (step == kChangeAt) r.wheel->gameObject().SetActive(false);
         if (step == kChangeAt + 3) r.wheel->gameObject().SetActive(true);
     }},
};

// The case name becomes the end of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Changes, SkipUnchangedTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
