#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/math/Rotation.h"
#include "platform/physics/ConfigurableJoint.h"

namespace engine::test {
namespace {

class JointTest : public PhysicsFixture {
protected:
    // A 2 kg ball hanging from the world at its own centre.
    ConfigurableJoint& Hang(glm::vec3 at, float mass = 2.0f) {
        Rigidbody& body = Ball(at, mass, 0.25f);
        body.SetAngularDrag(0.0f);
        return *body.gameObject().AddComponent<ConfigurableJoint>();
    }
};

using M = ConfigurableJointMotion;

TEST_F(JointTest, LockedAxesHoldUnderLoadAndFreeOnesMove) {
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f});
    joint.xMotion = M::Locked;
    joint.yMotion = M::Locked;
    Rigidbody& body = *joint.GetComponent<Rigidbody>();
    Step();
    for (int i = 0; i < 50; ++i) {
        body.AddForce({40.0f, 0.0f, 30.0f});
        Step();
    }
    const glm::vec3 p = body.transform().position();
    EXPECT_NEAR(p.x, 0.0f, 2e-3f);
    EXPECT_NEAR(p.y, 5.0f, 2e-3f);
    // z is free: it moved as a 2 kg body pushed by 30 N for a second would.
    EXPECT_NEAR(p.z, 0.5f * 15.0f * 1.0f * 1.0f, 0.3f);
}

TEST_F(JointTest, LinearDriveSpringSagsByWeightOverStiffness) {
    const float k = 200.0f;
    const float mass = 2.0f;
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f}, mass);
    joint.xMotion = joint.zMotion = M::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = M::Locked;
    joint.yDrive.positionSpring = k;
    joint.yDrive.positionDamper = 20.0f;
    Step(300);
    EXPECT_NEAR(joint.transform().position().y, 5.0f - mass * 9.81f / k, 1e-3f);
    // The target moves the rest point: pulled 0.2 m up.
    joint.targetPosition = {0.0f, 0.2f, 0.0f};
    Step(300);
    EXPECT_NEAR(joint.transform().position().y, 5.2f - mass * 9.81f / k, 1e-3f);
}

// A drive far too stiff for its light body to step explicitly (a fork between a wheel and a
// frame) still holds at m·g/k and follows its target without blowing up or going soft.
TEST_F(JointTest, StiffDriveOnALightBodyHoldsAtWeightOverStiffness) {
    const float k = 50000.0f;
    const float mass = 0.5f;
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f}, mass);
    joint.xMotion = joint.zMotion = M::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = M::Locked;
    joint.yDrive.positionSpring = k;
    joint.yDrive.positionDamper = 800.0f;
    Step(100);
    EXPECT_NEAR(joint.transform().position().y, 5.0f - mass * 9.81f / k, 2e-5f);
    joint.targetPosition = {0.0f, 0.05f, 0.0f};
    float highest = 0.0f;
    for (int i = 0; i < 50; ++i) {
        Step();
        highest = std::max(highest, joint.transform().position().y);
    }
    EXPECT_NEAR(joint.transform().position().y, 5.05f - mass * 9.81f / k, 1e-4f);
    EXPECT_LT(highest, 5.05f + 1e-3f);  // damped: no overshoot worth the name
}

TEST_F(JointTest, SoftLinearLimitIsFreeInsideAndASpringBeyond) {
    const float k = 500.0f;
    const float mass = 2.0f;
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f}, mass);
    joint.xMotion = joint.zMotion = M::Locked;
    joint.yMotion = M::Limited;
    joint.linearLimit.limit = 0.1f;
    joint.linearLimitSpring.spring = k;
    joint.linearLimitSpring.damper = 40.0f;
    Step(300);
    EXPECT_NEAR(joint.transform().position().y, 5.0f - 0.1f - mass * 9.81f / k, 2e-3f);
}

TEST_F(JointTest, HardLinearLimitStopsTheBody) {
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f});
    joint.xMotion = joint.zMotion = M::Locked;
    joint.yMotion = M::Limited;
    joint.linearLimit.limit = 0.3f;
    Step(100);
    EXPECT_NEAR(joint.transform().position().y, 4.7f, 0.01f);
}

TEST_F(JointTest, JointedBodiesDoNotCollideAndChainsHang) {
    Rigidbody& top = Box({0.0f, 5.0f, 0.0f}, 1.0f, {0.4f, 1.0f, 0.4f});
    auto* topJoint = top.gameObject().AddComponent<ConfigurableJoint>();
    topJoint->SetAnchor({0.0f, 0.5f, 0.0f});
    topJoint->xMotion = topJoint->yMotion = topJoint->zMotion = M::Locked;
    // Overlaps the top link: it would be pushed away if the pair collided.
    Rigidbody& bottom = Box({0.0f, 4.2f, 0.0f}, 1.0f, {0.4f, 1.0f, 0.4f});
    auto* bottomJoint = bottom.gameObject().AddComponent<ConfigurableJoint>();
    bottomJoint->SetConnectedBody(&top);
    bottomJoint->SetAnchor({0.0f, 0.5f, 0.0f});
    bottomJoint->xMotion = bottomJoint->yMotion = bottomJoint->zMotion = M::Locked;
    Step(100);
    EXPECT_NEAR(top.transform().position().y, 5.0f, 5e-3f);
    EXPECT_NEAR(bottom.transform().position().y, 4.2f, 5e-3f);
    EXPECT_TRUE(Near(bottomJoint->connectedAnchor(), {0.0f, -0.3f, 0.0f}, 1e-4f));
}

TEST_F(JointTest, SettingTheAxisRebasesTheRestRotation) {
    // A wheel on an axle that game code steers by setting its rotation each step.
    Rigidbody& wheel = Ball({0.0f, 5.0f, 0.0f}, 1.0f);
    wheel.SetUseGravity(false);
    auto* joint = wheel.gameObject().AddComponent<ConfigurableJoint>();
    joint->xMotion = joint->yMotion = joint->zMotion = M::Locked;
    joint->angularYMotion = joint->angularZMotion = M::Locked;
    Step();
    const glm::quat steered = Euler(0.0f, 30.0f, 0.0f);
    for (int i = 0; i < 20; ++i) {
        wheel.SetRotation(steered);
        joint->SetAxis({1.0f, 0.0f, 0.0f});
        Step();
    }
    EXPECT_NEAR(Angle(wheel.transform().rotation(), steered), 0.0f, 0.5f);
    // Turned again without re-basing, the locked axes pull it back to the last rest.
    wheel.SetRotation(Euler(0.0f, 60.0f, 0.0f));
    Step(30);
    EXPECT_LT(Angle(wheel.transform().rotation(), steered), 3.0f);
}

TEST_F(JointTest, SlerpDriveTurnsTheBodyTowardsTheTarget) {
    Rigidbody& body = Box({0.0f, 5.0f, 0.0f});
    body.SetUseGravity(false);
    auto* joint = body.gameObject().AddComponent<ConfigurableJoint>();
    joint->xMotion = joint->yMotion = joint->zMotion = M::Locked;
    joint->rotationDriveMode = RotationDriveMode::Slerp;
    joint->slerpDrive.positionSpring = 1000.0f;
    joint->slerpDrive.positionDamper = 100.0f;
    joint->slerpDrive.maximumForce = 2000.0f;
    // The owner turns to its rest rotation times the inverse of the target.
    joint->targetRotation = glm::inverse(Euler(0.0f, 60.0f, 0.0f));
    Step(200);
    EXPECT_NEAR(Angle(body.transform().rotation(), Euler(0.0f, 60.0f, 0.0f)), 0.0f, 1.0f);
}

TEST_F(JointTest, AngularDriveHoldsAgainstATorque) {
    Rigidbody& body = Box({0.0f, 5.0f, 0.0f});
    body.SetUseGravity(false);
    body.SetAngularDrag(0.0f);
    auto* joint = body.gameObject().AddComponent<ConfigurableJoint>();
    joint->xMotion = joint->yMotion = joint->zMotion = M::Locked;
    joint->angularYMotion = joint->angularZMotion = M::Locked;
    joint->angularXDrive.positionSpring = 50.0f;
    joint->angularXDrive.positionDamper = 5.0f;
    for (int i = 0; i < 300; ++i) {
        body.AddTorque({5.0f, 0.0f, 0.0f});
        Step();
    }
    // 5 N·m against 50 N·m/rad: 0.1 rad about x.
    EXPECT_NEAR(Angle(body.transform().rotation(), glm::quat(1, 0, 0, 0)), 0.1f * Mathf::Rad2Deg, 0.3f);
}

// Settings changed while the joint runs reach Bullet at the next step, whether an axis goes
// from one plain motion to another, from plain to sprung or back.
TEST_F(JointTest, AxisSettingsChangedWhileRunningTakeHold) {
    ConfigurableJoint& joint = Hang({0.0f, 5.0f, 0.0f});
    joint.xMotion = joint.zMotion = M::Locked;
    joint.SetAngularMotions(M::Locked);
    struct Case {
        M motion;
        float limit;
        float spring;
        float lowest, highest;  // where the body ends up
    };
    const float sag = 2.0f * 9.81f / 200.0f;
    const Case cases[] = {
        {M::Locked, 0.0f, 0.0f, 4.998f, 5.002f},
        {M::Limited, 0.3f, 0.0f, 4.69f, 4.71f},
        {M::Limited, 0.1f, 0.0f, 4.89f, 4.91f},
        {M::Free, 0.0f, 200.0f, 5.0f - sag - 1e-3f, 5.0f - sag + 1e-3f},
        {M::Free, 0.0f, 0.0f, -1e9f, 3.0f},
        {M::Locked, 0.0f, 0.0f, 4.99f, 5.01f},
    };
    for (const Case& c : cases) {
        joint.yMotion = c.motion;
        joint.linearLimit.limit = c.limit;
        joint.yDrive.positionSpring = c.spring;
        joint.yDrive.positionDamper = c.spring > 0.0f ? 20.0f : 0.0f;
        Step(150);
        const float y = joint.transform().position().y;
        EXPECT_GE(y, c.lowest) << static_cast<int>(c.motion) << " limit " << c.limit << " spring " << c.spring;
        EXPECT_LE(y, c.highest) << static_cast<int>(c.motion) << " limit " << c.limit << " spring " << c.spring;
    }
}

}  // namespace
}  // namespace engine::test
