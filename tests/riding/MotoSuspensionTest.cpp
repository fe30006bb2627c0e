// Fork and swing-arm joints set up as springs, and the rear spring mesh squeezed by the arm.
#include "RideFixture.h"
#include "platform/math/Rotation.h"
#include "platform/physics/ConfigurableJoint.h"
#include "riding/MotoSuspensionManager.h"
#include "scenes/prefabs/BikeDimensions.h"

namespace ridetest {
namespace {

using engine::ConfigurableJointMotion;
using TarvelScripts::MotoSuspensionManager;

// With a rest scale of 1, the expected values are 1 - 10/20 = 0.5 and 1 - 5/20 = 0.75. The ends 0
// and 20 lie outside the range, and so does 350, which is how an arm turned 10 degrees the other
// way reads as an Euler angle.
TEST(MotoSuspensionRules, SpringScaleFollowsSwingArmOnlyInsideItsRange) {
    struct Case {
        float angle;
        bool set;
        float scaleY;
    };
    const Case cases[] = {{10.0f, true, 0.5f}, {5.0f, true, 0.75f}, {0.0f, false, 0.0f},
                          {20.0f, false, 0.0f}, {350.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // No case expects -1, so a scale reported as set but never written fails the check below.
        float y = -1.0f;
        EXPECT_EQ(MotoSuspensionManager::SpringScaleY(c.angle, 1.0f, y), c.set);
        if (c.set) {
            EXPECT_NEAR(y, c.scaleY, 1e-5f);
        }
    }
}

class SuspensionFixture : public RideFixture {
protected:
    // A fork and a swing arm hung on the bike, with a spring mesh, and the manager on the body.
    MotoSuspensionManager* Build(bool enable) {
        Load();
        engine::GameObject* fork = engine::GameObject::Create("Fork");
        forkJoint_ = fork->AddComponent<engine::ConfigurableJoint>();
        engine::GameObject* arm = engine::GameObject::Create("SwingArm");
        armJoint_ = arm->AddComponent<engine::ConfigurableJoint>();
        // Locked beforehand, so that finding it Free later proves the manager changed it.
        armJoint_->angularXMotion = ConfigurableJointMotion::Locked;
        spring_ = engine::GameObject::Create("Spring");
        spring_->transform().SetLocalScale({1.0f, 2.0f, 1.0f});
        auto* manager = bike().gameObject().AddComponent<MotoSuspensionManager>();
        // The component exists before its fields are filled in, so its effect on the joints can be
        // checked only once the tick below has run with them.
        manager->enable = enable;
        manager->fSuspension = fork;
        manager->rSuspension = arm;
        manager->spring = spring_;
        manager->frontSpring = 30000.0f;
        manager->rearSpring = 8000.0f;
        arm_ = arm;
        engine_.Tick(kFrame);
        return manager;
    }

    engine::ConfigurableJoint* forkJoint_ = nullptr;
    engine::ConfigurableJoint* armJoint_ = nullptr;
    engine::GameObject* spring_ = nullptr;
    engine::GameObject* arm_ = nullptr;
};

TEST_F(SuspensionFixture, EnabledSuspensionSpringsForkAndSwingArm) {
    Build(true);
    EXPECT_EQ(forkJoint_->yMotion, ConfigurableJointMotion::Limited);
    EXPECT_FLOAT_EQ(forkJoint_->linearLimit.limit, MotoSuspensionManager::kForkTravel);
    EXPECT_FLOAT_EQ(forkJoint_->yDrive.positionSpring, 30000.0f);
    EXPECT_EQ(armJoint_->angularXMotion, ConfigurableJointMotion::Free);
    EXPECT_FLOAT_EQ(armJoint_->angularXDrive.positionSpring, 8000.0f);
    // The arm is unrotated and angle 0 is outside the range, so the spring keeps the y scale of 2
    // given in Build.
    EXPECT_FLOAT_EQ(spring_->transform().localScale().y, 2.0f);

    // 2 - 10/20 = 1.5: the squeeze is subtracted from the rest scale, not multiplied into it,
    // which would give 1.
    arm_->transform().SetRotation(engine::Euler(10.0f, 0.0f, 0.0f));
    engine_.Tick(kFrame);
    EXPECT_NEAR(spring_->transform().localScale().y, 1.5f, 1e-3f);
    arm_->transform().SetRotation(engine::Euler(25.0f, 0.0f, 0.0f));
    engine_.Tick(kFrame);
    EXPECT_NEAR(spring_->transform().localScale().y, 1.5f, 1e-3f);  // kept its last value
}

TEST_F(SuspensionFixture, DisabledSuspensionLocksBothJoints) {
    Build(false);
    EXPECT_EQ(forkJoint_->yMotion, ConfigurableJointMotion::Locked);
    EXPECT_EQ(armJoint_->angularXMotion, ConfigurableJointMotion::Locked);
}

// The bike as built: wheels hang on the fork and the swing arm, which sag a little under the
// bike's weight, and the rear spring shows the arm's angle.
TEST_F(RideFixture, FittedForkAndSwingArmSagUnderTheBike) {
    Load();
    engine::GameObject* fork = engine::GameObject::Find("FrontSuspension");
    engine::GameObject* arm = engine::GameObject::Find("RearSuspension");
    engine::GameObject* spring = engine::GameObject::Find("RearSpring");
    ASSERT_TRUE(fork && arm && spring);
    const auto carrierOf = [](const engine::Ref<engine::GameObject>& wheel) {
        return wheel->GetComponent<engine::ConfigurableJoint>()->connectedBody();
    };
    EXPECT_EQ(carrierOf(bike().motoGeometry.fPhysicsWheel), fork->GetComponent<engine::Rigidbody>());
    EXPECT_EQ(carrierOf(bike().motoGeometry.rPhysicsWheel), arm->GetComponent<engine::Rigidbody>());

    // The inverse body rotation turns world offsets and rotations into the bike's own axes, so the
    // bike's pitch, lean and heading do not pass for sag.
    const glm::quat toBody = glm::inverse(bike().transform().rotation());
    // Positive when the fork sits higher in the bike's frame than the built axle height, as it
    // does once the body sinks onto it.
    const float forkSag = (toBody * (fork->transform().position() - Position())).y - scenes::bike::kFrontAxle.y;
    const float armAngle = engine::EulerAngles(toBody * arm->transform().rotation()).x;
    EXPECT_GT(forkSag, 0.005f);
    EXPECT_LT(forkSag, 0.05f);
    EXPECT_GT(armAngle, 0.5f);
    EXPECT_LT(armAngle, 8.0f);
    // The spring follows the arm's world angle, which includes the bike's pitch, so armAngle would
    // not do here. From a rest scale of 1.5, an arm at 4 degrees gives 1.5 - 4/20 = 1.3.
    const float worldArmAngle = arm->transform().eulerAngles().x;
    EXPECT_NEAR(spring->transform().localScale().y, 1.5f - worldArmAngle / 20.0f, 1e-3f);
    Run(1.0);
    EXPECT_LT(Tilt(), 2.0f);  // it rests, it does not bounce
}

}  // namespace
}  // namespace ridetest
