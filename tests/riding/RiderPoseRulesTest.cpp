// The small rules behind the rider's pose: the shared blend ramp, the foot put down in slow
// tight turns, the wheelie lean-back and which foot blend a clip change starts.
#include <gtest/gtest.h>

#include "riding/RiderPoseRules.h"

namespace {

using namespace TarvelScripts;

TEST(RiderPoseRules, RampRunsPastBothEndsInEitherDirection) {
    struct Case {
        int offset;
        float t;
        float weight;
    };
    const Case cases[] = {
        {0, 0.05f, 0.005f}, {0, 0.5f, 0.5f}, {0, 1.0f, 1.05f}, {0, 1.2f, 1.05f},
        {1, 0.05f, 0.995f}, {1, 0.5f, 0.5f}, {1, 1.0f, -0.05f}, {1, 1.2f, 0.17f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " t " << c.t);
        EXPECT_NEAR(RampWeight(c.offset, c.t), c.weight, 1e-4f);
    }
}

TEST(RiderPoseRules, FootGoesDownOnlyLeaningHardAtLittleThrottle) {
    struct Case {
        float lean;
        float accel;
        float k;
    };
    const Case cases[] = {
        {30.0f, 0.0f, 1.0f},   // 5, clamped: the inner foot is fully down
        {30.0f, 1.0f, 0.0f},   // full throttle: no foot
        {20.0f, 0.0f, 0.0f},   // the threshold itself
        {21.0f, 0.0f, 0.5f},
        {22.0f, 0.5f, 0.5f},
        {-30.0f, 0.0f, 1.0f},  // either side
        {30.0f, -1.0f, 1.0f},  // braking counts as no throttle and more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lean " << c.lean << " accel " << c.accel);
        EXPECT_NEAR(FootDownFactor(c.lean, c.accel), c.k, 1e-5f);
    }
    EXPECT_TRUE(LeftFootDown(25.0f, false));
    EXPECT_FALSE(LeftFootDown(20.0f, false));
    EXPECT_FALSE(LeftFootDown(25.0f, true));
    EXPECT_FALSE(LeftFootDown(-25.0f, false));
    EXPECT_TRUE(RightFootDown(-25.0f, false));
    EXPECT_FALSE(RightFootDown(-20.0f, false));
    EXPECT_FALSE(RightFootDown(-25.0f, true));
}

TEST(RiderPoseRules, WheelieLeansBackOnlyOnAStrongEnoughBike) {
    float weak = 0.0f;
    float strong = 0.0f;
    for (int i = 0; i < 10; ++i) {
        weak = StepWheelieFactor(weak, true, 100.0f, 0.1f);
        strong = StepWheelieFactor(strong, true, 100.5f, 0.1f);
    }
    EXPECT_EQ(weak, 0.0f);
    EXPECT_FLOAT_EQ(strong, 1.0f);  // 2 per second, held at 1
    EXPECT_FLOAT_EQ(StepWheelieFactor(1.0f, false, 150.0f, 0.25f), 0.75f);
    EXPECT_EQ(StepWheelieFactor(0.1f, false, 150.0f, 0.25f), 0.0f);
}

TEST(RiderPoseRules, ClipChangesStartTheirFootBlends) {
    EXPECT_EQ(FootBlendForClipChange("MotoIdle", "MotoIdleToStart"), FootBlend::LeftFootOn);
    EXPECT_EQ(FootBlendForClipChange("MotoIdleToStart", "MotoIdle"), FootBlend::LeftFootOff);
    EXPECT_EQ(FootBlendForClipChange("MotoReverse", "MotoIdle"), FootBlend::IdleFootOn);
    EXPECT_EQ(FootBlendForClipChange("MotoIdle", "MotoReverse"), FootBlend::IdleFootOff);
    EXPECT_EQ(FootBlendForClipChange("MotoIdle", "MotoIdle"), FootBlend::None);
    EXPECT_EQ(FootBlendForClipChange("MotoReverse", "MotoIdleToStart"), FootBlend::None);
    EXPECT_EQ(FootBlendForClipChange("", "MotoIdle"), FootBlend::None);
}

}  // namespace
