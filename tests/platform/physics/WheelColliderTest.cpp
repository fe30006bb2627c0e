/*
 * Puts a 1500 kg car on four wheel colliders and checks its rest on the springs, its driving,
 * braking and steering, and its wheels in the air. The fixture lets the car settle before each
 * test, so every test starts from rest. Torque, brake and steer are set through one helper and
 * stay in force over the following steps until it is called again.
 */
#include <gtest/gtest.h>

#include <array>

#include "PhysicsFixture.h"
#include "platform/physics/WheelCollider.h"

namespace engine::test {
namespace {

class WheelColliderTest : public PhysicsFixture {
protected:
    // The wheels are children of the car, mounted symmetrically at its corners, so each carries a
    // quarter of the mass: 1500 / 4 = 375 kg.
    WheelColliderTest() {
        Ground(0.0f, {400.0f, 1.0f, 400.0f});
        GameObject& car = Object("Car", {0.0f, 1.0f, 0.0f});
        car.AddComponent<BoxCollider>()->SetSize({1.8f, 0.6f, 4.0f});
        body = car.AddComponent<Rigidbody>();
        body->SetMass(1500.0f);
        body->SetCenterOfMass({0.0f, -0.4f, 0.0f});
        const std::array<glm::vec3, 4> mounts{glm::vec3(-0.8f, -0.3f, 1.3f), glm::vec3(0.8f, -0.3f, 1.3f),
                                              glm::vec3(-0.8f, -0.3f, -1.3f), glm::vec3(0.8f, -0.3f, -1.3f)};
        for (std::size_t i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Wheel", &car.transform());
            w->transform().SetLocalPosition(mounts[i]);
            wheels[i] = w->AddComponent<WheelCollider>();
            wheels[i]->radius = 0.35f;
        }
        // Two seconds at 0.02 s a step, for the springs to come to rest.
        Step(100);
    }
    float ForwardSpeed() const { return glm::dot(body->velocity(), body->transform().forward()); }
    void Drive(float torque, float brake, float steer) {
        for (std::size_t i = 0; i < 4; ++i) {
            wheels[i]->motorTorque = torque;
            wheels[i]->brakeTorque = brake;
            // Wheels 0 and 1 are mounted at z = +1.3, the front pair, and only they steer; torque
            // and brake go to all four.
            wheels[i]->steerAngle = i < 2 ? steer : 0.0f;
        }
    }

    Rigidbody* body = nullptr;
    std::array<WheelCollider*, 4> wheels{};
};

TEST_F(WheelColliderTest, CarRestsOnItsSuspension) {
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(w->sprungMass(), 375.0f, 1e-3f);
        glm::vec3 p;
        glm::quat r;
        w->GetWorldPose(p, r);
        EXPECT_NEAR(p.y, w->radius, 0.01f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        // The ground carries 375 * 9.81, about 3679 N, at each wheel, with 5 % allowed either way.
        EXPECT_NEAR(hit.force, 375.0f * 9.81f, 0.05f * 375.0f * 9.81f);
    }
    // At rest the springs sit at their target position: half of the 0.3 m travel.
    EXPECT_NEAR(body->transform().position().y, 0.35f + 0.15f + 0.3f, 0.01f);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.01f);
}

TEST_F(WheelColliderTest, CarAcceleratesBrakesToAStopAndTurns) {
    Drive(400.0f, 0.0f, 0.0f);
    Step(50);
    const float after1s = ForwardSpeed();
    Step(100);
    const float after3s = ForwardSpeed();
    // 4 × 400 N·m through 0.35 m wheels on 1.5 t: about 3 m/s² before losses.
    EXPECT_GT(after1s, 2.0f);
    EXPECT_GT(after3s, after1s + 4.0f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
    // Turns rpm into rim speed to show that the wheel rolls without much slip. At 9 m/s a 0.35 m
    // wheel turns at about 25.7 rad/s, or 246 rpm.
    EXPECT_NEAR(wheels[0]->rpm() * 2.0f * Mathf::PI / 60.0f * 0.35f, after3s, 0.1f * after3s);
    EXPECT_NEAR(body->transform().position().x, 0.0f, 0.05f);

    Drive(0.0f, 1500.0f, 0.0f);
    int steps = 0;
    // The cap of 500 steps, 10 s, makes a car that does not stop fail the test instead of hanging
    // it.
    while (ForwardSpeed() > 0.01f && steps < 500) {
        Step();
        ++steps;
    }
    EXPECT_LT(steps, 500);
    // The brakes stay on for another second, which shows that the stopped car neither creeps nor
    // rocks.
    Step(50);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 0.02f);
    EXPECT_NEAR(wheels[2]->rpm(), 0.0f, 1e-3f);

    const float heading = body->transform().eulerAngles().y;
    Drive(300.0f, 0.0f, 20.0f);
    Step(150);
    // The difference is taken the short way round, so a heading that goes from 350 to 30 degrees
    // counts as +40 and not -320.
    const float turned = Mathf::DeltaAngle(heading, body->transform().eulerAngles().y);
    EXPECT_GT(turned, 30.0f);  // positive steer turns right: heading grows
    EXPECT_GT(body->transform().position().x, 1.0f);
}

TEST_F(WheelColliderTest, WheelsOffTheGroundSpinFreely) {
    body->SetPosition({0.0f, 5.0f, 0.0f});
    body->SetUseGravity(false);
    body->SetVelocity(glm::vec3(0.0f));
    Drive(100.0f, 0.0f, 0.0f);
    Step();
    EXPECT_FALSE(wheels[0]->isGrounded());
    glm::vec3 p;
    glm::quat r;
    wheels[0]->GetWorldPose(p, r);
    // With no ground in reach the spring hangs at its full 0.3 m travel below the mount, itself
    // 0.3 m below the body: 5 - 0.3 - 0.3 = 4.4.
    EXPECT_NEAR(p.y, 5.0f - 0.3f - 0.3f, 1e-3f);
    EXPECT_GT(wheels[0]->rpm(), 0.0f);
}

}  // namespace
}  // namespace engine::test
