#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Time.h"
#include "platform/math/Rotation.h"
#include "platform/physics/detail/BodyState.h"

namespace engine::test {
namespace {

class RigidbodyTest : public PhysicsFixture {};

struct ForceCase {
    const char* name;
    ForceMode mode;
    glm::vec3 input;
    glm::vec3 expectedChange;  // for a 2 kg body over one 0.02 s step
};

// Δv = F·dt/m under force, a·dt under acceleration, J/m under impulse, as given under velocity change.
const ForceCase kForceCases[] = {
    {"force", ForceMode::Force, {10.0f, 0.0f, 0.0f}, {10.0f * kStep / 2.0f, 0.0f, 0.0f}},
    {"acceleration", ForceMode::Acceleration, {0.0f, 3.0f, 0.0f}, {0.0f, 3.0f * kStep, 0.0f}},
    {"impulse", ForceMode::Impulse, {0.0f, 0.0f, 4.0f}, {0.0f, 0.0f, 2.0f}},
    {"velocity change", ForceMode::VelocityChange, {1.5f, 0.0f, -1.0f}, {1.5f, 0.0f, -1.0f}},
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityExactlyOverOneStep) {
    for (const ForceCase& c : kForceCases) {
        SCOPED_TRACE(c.name);
        Rigidbody& body = Box({0.0f, 10.0f, 0.0f}, 2.0f);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        Step();
        body.AddForce(c.input, c.mode);
        Step();
        EXPECT_TRUE(Near(body.velocity(), c.expectedChange, 1e-5f));
        Destroy(&body.gameObject());
        Step();
    }
}

TEST_F(RigidbodyTest, TorqueModesChangeAngularVelocityThroughTheInertia) {
    Rigidbody& body = Box({0.0f, 10.0f, 0.0f}, 2.0f, {1.0f, 2.0f, 3.0f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    Step();
    const glm::vec3 inertia = body.inertiaTensor();
    // A 2 kg box of 1 × 2 × 3 m: I = m (b² + c²) / 12 about each axis.
    EXPECT_TRUE(Near(inertia, {2.0f * (4 + 9) / 12.0f, 2.0f * (1 + 9) / 12.0f, 2.0f * (1 + 4) / 12.0f}, 1e-4f));

    body.AddTorque({0.0f, 0.0f, 2.0f}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(body.angularVelocity().z, 2.0f / inertia.z, 1e-4f);

    body.SetAngularVelocity(glm::vec3(0.0f));
    body.AddTorque({0.0f, 0.0f, 5.0f}, ForceMode::Acceleration);
    Step();
    EXPECT_NEAR(body.angularVelocity().z, 5.0f * kStep, 1e-4f);
}

TEST_F(RigidbodyTest, GravityAndDragActAsDocumented) {
    Rigidbody& falling = Box({0.0f, 50.0f, 0.0f});
    Rigidbody& dragged = Box({5.0f, 50.0f, 0.0f});
    dragged.SetUseGravity(false);
    dragged.SetDrag(2.0f);
    dragged.SetVelocity({1.0f, 0.0f, 0.0f});
    Step(10);
    EXPECT_NEAR(falling.velocity().y, -9.81f * 10 * kStep, 1e-4f);
    EXPECT_NEAR(dragged.velocity().x, std::pow(1.0f / (1.0f + 2.0f * kStep), 10.0f), 1e-4f);
}

// The step keeps Bullet's damping for the drags it last saw: a drag changed between steps, or a
// step of another length, must reach the next step.
TEST_F(RigidbodyTest, DragsChangedBetweenStepsActFromTheNextStep) {
    Rigidbody& body = Box({0.0f, 50.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetDrag(2.0f);
    body.SetAngularDrag(0.0f);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 1.0f, 0.0f});
    Step(3);
    struct Change {
        float drag;
        float angularDrag;
        float step;
    };
    for (const Change change : {Change{0.5f, 0.0f, kStep}, Change{0.5f, 3.0f, kStep}, Change{0.5f, 3.0f, 0.01f},
                                Change{0.0f, 0.0f, kStep}}) {
        body.SetDrag(change.drag);
        body.SetAngularDrag(change.angularDrag);
        const float v = body.velocity().x;
        const float w = body.angularVelocity().y;
        Time::SetFixedDeltaTime(change.step);
        engine.Tick(change.step);
        EXPECT_NEAR(body.velocity().x, v / (1.0f + change.drag * change.step), 1e-5f) << change.drag;
        EXPECT_NEAR(body.angularVelocity().y, w / (1.0f + change.angularDrag * change.step), 1e-5f) << change.angularDrag;
    }
    Time::SetFixedDeltaTime(kStep);
}

// Each world hands Bullet the gravity when it sees it changed, before a step or a query.
TEST_F(RigidbodyTest, GravityChangedBetweenStepsActsFromTheNextStep) {
    Rigidbody& body = Box({0.0f, 50.0f, 0.0f});
    Step(2);
    for (const glm::vec3 gravity : {glm::vec3(0.0f, -3.0f, 0.0f), glm::vec3(2.0f, 0.0f, 0.0f), glm::vec3(0.0f, -9.81f, 0.0f)}) {
        Physics::SetGravity(gravity);
        Physics::Raycast({5.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 1.0f);  // a query in between changes nothing
        const glm::vec3 v = body.velocity();
        Step();
        EXPECT_TRUE(Near(body.velocity() - v, gravity * kStep, 1e-4f));
    }
}

// The step reads whether a body is kinematic from what the body was last set up with: a kinematic
// body on a falling one rides along with its object, a dynamic one is written back where Bullet has it.
TEST_F(RigidbodyTest, ABodyMadeKinematicAfterStepsIsNoLongerWrittenBackAndTheOtherWayRound) {
    Rigidbody& carrier = Box({0.0f, 50.0f, 0.0f});
    Rigidbody& rider = Box({0.0f, 52.0f, 0.0f});
    rider.transform().SetParent(&carrier.transform());
    Step(3);
    rider.SetIsKinematic(true);
    const glm::vec3 seat = rider.transform().localPosition();
    Step(5);
    EXPECT_EQ(rider.transform().localPosition(), seat);
    rider.SetIsKinematic(false);
    Step(5);
    // Its speed was taken when it became kinematic: the carrier falls away from it.
    EXPECT_GT(rider.transform().localPosition().y, seat.y + 0.01f);
}

TEST_F(RigidbodyTest, MovingTheCentreOfMassKeepsThePoseAndChangesHowAForceSpinsTheBody) {
    Rigidbody& body = Box({1.0f, 10.0f, 2.0f}, 2.0f, {1.0f, 1.0f, 3.0f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    body.transform().SetRotation(Euler(0.0f, 30.0f, 0.0f));
    Step();
    EXPECT_TRUE(Near(body.centerOfMass(), glm::vec3(0.0f), 1e-6f));

    // A push at the object's origin goes through the centre of mass: no spin.
    body.AddForceAtPosition({10.0f, 0.0f, 0.0f}, body.transform().position());
    Step();
    EXPECT_TRUE(Near(body.angularVelocity(), glm::vec3(0.0f), 1e-5f));
    body.SetVelocity(glm::vec3(0.0f));

    const glm::vec3 position = body.transform().position();
    const glm::quat rotation = body.transform().rotation();
    body.SetCenterOfMass({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(Near(body.transform().position(), position, 1e-6f));
    EXPECT_TRUE(Near(body.position(), position, 1e-5f));
    Step();
    EXPECT_TRUE(Near(body.transform().position(), position, 1e-5f));
    EXPECT_NEAR(glm::dot(body.transform().rotation(), rotation), 1.0f, 1e-6f);
    EXPECT_TRUE(Near(body.worldCenterOfMass(), position + rotation * glm::vec3(0.0f, 0.0f, 1.0f), 1e-5f));

    // The same push at the origin now acts 1 m from the centre of mass: ω = I⁻¹ (r × F) dt.
    const glm::vec3 force{10.0f, 0.0f, 0.0f};
    body.AddForceAtPosition(force, position);
    Step();
    const glm::vec3 arm = position - body.worldCenterOfMass();
    const glm::vec3 torqueLocal = glm::inverse(rotation) * glm::cross(arm, force);
    const glm::vec3 expected = rotation * (torqueLocal / body.inertiaTensor() * kStep);
    EXPECT_GT(glm::length(expected), 0.1f);
    EXPECT_TRUE(Near(body.angularVelocity(), expected, 1e-3f * glm::length(expected)));
}

TEST_F(RigidbodyTest, RotatedBoxCornersAgreeBetweenTransformAndBullet) {
    Rigidbody& body = Box({2.0f, 5.0f, -1.0f}, 1.0f, {1.0f, 2.0f, 4.0f});
    body.SetUseGravity(false);
    body.transform().SetRotation(Euler(20.0f, 35.0f, 50.0f));
    Step(3);
    const Transform& t = body.transform();
    glm::vec3 lo(1e9f);
    glm::vec3 hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 2.0f : -2.0f};
        lo = glm::min(lo, t.TransformPoint(corner));
        hi = glm::max(hi, t.TransformPoint(corner));
    }
    const Bounds bounds = body.GetComponent<BoxCollider>()->bounds();
    EXPECT_TRUE(Near(bounds.min(), lo, 1e-3f));
    EXPECT_TRUE(Near(bounds.max(), hi, 1e-3f));

    // A ray at the centre of the +z face meets it where the transform puts it, with its normal.
    const glm::vec3 faceCenter = t.TransformPoint({0.0f, 0.0f, 2.0f});
    const glm::vec3 faceNormal = t.TransformDirection({0.0f, 0.0f, 1.0f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(faceCenter + faceNormal * 3.0f, -faceNormal, hit));
    EXPECT_TRUE(Near(hit.point, faceCenter, 1e-3f));
    EXPECT_TRUE(Near(hit.normal, faceNormal, 1e-3f));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody& body = Box({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    Step();
    body.transform().SetPosition({5.0f, 3.0f, 0.0f});
    Step();
    EXPECT_TRUE(Near(body.transform().position(), {5.0f + kStep, 3.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(body.velocity(), {1.0f, 0.0f, 0.0f}, 1e-5f));

    body.SetPosition({-2.0f, 4.0f, 0.0f});
    EXPECT_TRUE(Near(body.transform().position(), {-2.0f, 4.0f, 0.0f}, 1e-6f));
    body.SetRotation(Euler(0.0f, 90.0f, 0.0f));
    Step();
    EXPECT_TRUE(Near(body.transform().forward(), {1.0f, 0.0f, 0.0f}, 1e-5f));
}

TEST_F(RigidbodyTest, KinematicBodyFollowsMovePositionAndPushesDynamicBodies) {
    Ground();
    Rigidbody& pusher = Box({0.0f, 0.5f, 0.0f});
    pusher.SetIsKinematic(true);
    Rigidbody& pushed = Box({1.2f, 0.5f, 0.0f});
    Step(5);
    for (int i = 1; i <= 25; ++i) {
        pusher.MovePosition({0.04f * static_cast<float>(i), 0.5f, 0.0f});
        Step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(pusher.velocity().x, 0.04f / kStep, 1e-3f);
    EXPECT_GT(pushed.transform().position().x, 1.9f);
    // Kinematic bodies ignore forces.
    pusher.AddForce({100.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    Step();
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
    Rigidbody& body = Box({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    body.AddForce({1.0f, 5.0f, 0.0f}, ForceMode::VelocityChange);
    body.AddTorque({0.0f, 3.0f, 0.0f}, ForceMode::VelocityChange);
    Step(10);
    EXPECT_NEAR(body.transform().position().y, 10.0f, 1e-5f);
    EXPECT_NEAR(body.transform().position().x, 10 * kStep, 1e-4f);
    EXPECT_TRUE(Near(body.angularVelocity(), glm::vec3(0.0f), 1e-6f));
}

TEST_F(RigidbodyTest, AngularSpeedIsUnlimitedUntilCapped) {
    Rigidbody& body = Box({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    body.SetAngularVelocity({0.0f, 30.0f, 0.0f});
    Step();
    EXPECT_NEAR(body.angularVelocity().y, 30.0f, 1e-3f);
    body.SetMaxAngularVelocity(7.0f);
    Step();
    EXPECT_NEAR(body.angularVelocity().y, 7.0f, 1e-3f);
}

TEST_F(RigidbodyTest, PointVelocityAddsTheSpin) {
    Rigidbody& body = Box({0.0f, 10.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    Step();
    body.SetVelocity({1.0f, 0.0f, 0.0f});
    body.SetAngularVelocity({0.0f, 2.0f, 0.0f});
    const glm::vec3 point = body.worldCenterOfMass() + glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(Near(body.GetPointVelocity(point), {3.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(body.GetRelativePointVelocity({0.0f, 0.0f, 1.0f}), {3.0f, 0.0f, 0.0f}, 1e-5f));
}

TEST_F(RigidbodyTest, ChildCollidersFormOneBodyWithItsMassCentreBetweenThem) {
    GameObject& root = Object("Dumbbell", {0.0f, 10.0f, 0.0f});
    auto* body = root.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    GameObject* left = GameObject::Create("Left", &root.transform());
    left->transform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    left->AddComponent<SphereCollider>();
    GameObject* right = GameObject::Create("Right", &root.transform());
    right->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    right->AddComponent<SphereCollider>();
    Step();
    EXPECT_TRUE(Near(body->centerOfMass(), {1.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_EQ(left->GetComponent<SphereCollider>()->attachedRigidbody(), body);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider.get(), right->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody.get(), body);
    EXPECT_EQ(hit.transform.get(), &root.transform());
}

TEST_F(RigidbodyTest, ACollidersParentDecidesWhichBodyItBelongsTo) {
    Rigidbody& a = Box({0.0f, 10.0f, 0.0f});
    Rigidbody& b = Box({5.0f, 10.0f, 0.0f});
    a.SetUseGravity(false);
    b.SetUseGravity(false);
    GameObject* fin = GameObject::Create("Fin", &a.transform());
    fin->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    auto* finCollider = fin->AddComponent<SphereCollider>();
    Step();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.rigidbody.get(), &a);
    fin->transform().SetParent(&b.transform(), false);
    fin->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    Step();
    EXPECT_EQ(finCollider->attachedRigidbody(), &b);
    ASSERT_TRUE(Physics::Raycast({5.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit));
    EXPECT_EQ(hit.collider.get(), finCollider);
    EXPECT_EQ(hit.rigidbody.get(), &b);
    EXPECT_FALSE(Physics::Raycast({0.0f, 20.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 9.0f));
}

TEST_F(RigidbodyTest, ResizingOrRemovingAColliderRebuildsTheBody) {
    Ground();
    Rigidbody& body = Box({0.0f, 0.5f, 0.0f});
    auto* extra = body.gameObject().AddComponent<SphereCollider>();
    extra->SetCenter({0.0f, 2.0f, 0.0f});
    Step(20);
    ASSERT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 7.6f));
    body.GetComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 1.0f});
    Step(50);
    // Twice as tall now, it rests 1 m up.
    EXPECT_NEAR(body.transform().position().y, 1.0f, 0.02f);
    Destroy(extra);
    Step();
    EXPECT_FALSE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 7.9f));
    EXPECT_TRUE(Physics::Raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 8.1f));
}

// Game code may scale a body's object and place the body in the same frame: placing records the
// pose as the world's own write, and must not swallow the new scale with it.
TEST_F(RigidbodyTest, ScalingAndThenPlacingTheBodyStillResizesItsColliders) {
    using Place = void (*)(Rigidbody&);
    const Place places[] = {[](Rigidbody& b) { b.SetPosition({0.0f, 3.0f, 0.0f}); },
                            [](Rigidbody& b) { b.SetRotation(b.rotation()); }};
    for (const Place place : places) {
        Rigidbody& body = Box({0.0f, 3.0f, 0.0f});
        body.SetIsKinematic(true);
        Step();
        ASSERT_FALSE(Physics::Raycast({0.0f, 3.0f, 1.5f}, {0.0f, 0.0f, -1.0f}, 0.9f));
        body.transform().SetLocalScale(glm::vec3(4.0f));
        place(body);
        Step();
        // Four times as deep, its face is 2 m from the centre now.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0.0f, 3.0f, 3.0f}, {0.0f, 0.0f, -1.0f}, hit, 3.0f));
        EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
        Destroy(&body.gameObject());
        Step();
    }
}

// Every step reads two cache lines of each body's state and writes them back; the rest is read
// only for bodies that something moved or changed.
TEST(BodyStateLayout, WhatEveryStepReadsOfABodyFillsTwoCacheLines) {
    const auto s = std::make_unique<detail::BodyState>();
    // The line, counted from the body pointer's, of a field's last byte.
    const auto line = [&](const auto& field) {
        return (reinterpret_cast<const char*>(&field) + sizeof field - 1 - reinterpret_cast<const char*>(&s->body)) / 64;
    };
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&s->body) % 64, 0u);
    EXPECT_EQ(line(s->transform) + line(s->stamp) + line(s->com) + line(s->comRevision) + line(s->lastScale) +
                  line(s->inWorld) + line(s->moveQueued) + line(s->capped),
              0);
    EXPECT_EQ(line(s->lastPose), 1);
    EXPECT_EQ(line(s->velocityBeforeStep), 1);
    EXPECT_EQ(line(s->damping), 1);
}

}  // namespace
}  // namespace engine::test
