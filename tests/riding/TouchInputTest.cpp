// The on-screen controls of the test-ride bike, with one physics step per frame.
#include <cmath>

#include "RideFixture.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UiTestPointer.h"
#include "riding/MobileController.h"

namespace ridetest {
namespace {

using TarvelScripts::MobileButtonHandler;
using TarvelScripts::MobileController;

// The expected values below are worked out with the same 0.02, so the two have to change together.
constexpr double kStep = 0.02;

class TouchFixture : public RideFixture {
protected:
    void SetUp() override {
        RideFixture::SetUp();
        Load();
        touch_ = bike().GetComponent<MobileController>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use touch_
        // without checking it.
        ASSERT_NE(touch_, nullptr);
    }
    // Calls the handler directly, without a screen position. The button stays down until Release,
    // and the bike's inputs follow on the next tick.
    void Press(MobileButtonHandler& b) { b.OnPointerDown(engine::PointerEventData{}); }
    void Release(MobileButtonHandler& b) { b.OnPointerUp(engine::PointerEventData{}); }
    MobileController* touch_ = nullptr;
};

TEST_F(TouchFixture, ButtonsHoldTheirDirectionAndPulseTwice) {
    MobileButtonHandler& brake = *touch_->backward;
    engine::Haptics::ResetCounts();
    Press(brake);
    EXPECT_EQ(brake.buttonPressed, -1);
    Release(brake);
    EXPECT_EQ(brake.buttonPressed, 0);
    EXPECT_EQ(engine::Haptics::SelectionCount(), 2);
}

TEST_F(TouchFixture, ThrottleRisesByTwiceTheFrameTimePerStep) {
    Press(*touch_->forward);
    for (int i = 1; i <= 30; ++i) {
        engine_.Tick(kStep);
        EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 2.0f);
        // Each step adds 2 × 0.02 = 0.04, so the axis reaches 1 at step 25 and the last five steps
        // check that it stays there.
        EXPECT_NEAR(bike().customAccelerationAxis, std::min(1.0f, 2.0f * 0.02f * static_cast<float>(i)), 1e-4f) << i;
    }
    // Throttle and brake together cancel: the input decays and nothing drives or brakes.
    Press(*touch_->backward);
    engine_.Tick(kStep);
    EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 0.0f);
    // Letting go is slower than pressing: one step takes off 0.02, half of what it adds.
    EXPECT_NEAR(bike().customAccelerationAxis, 1.0f - 0.02f, 1e-4f);
}

TEST_F(TouchFixture, SteeringEasesToTheStickAndLeanFollowsIt) {
    touch_->joystick->SetInput({1.0f, 0.0f});
    float expected = 0.0f;
    for (int i = 0; i < 20; ++i) {
        engine_.Tick(kStep);
        // Each step closes 0.02 × 2.5 = 5% of the gap that is left: 0.05, then 0.0975, and about
        // 0.64 after 20 steps.
        expected += (1.0f - expected) * 0.02f * 2.5f;
        EXPECT_NEAR(bike().customSteerAxis, expected, 1e-4f);
        EXPECT_FLOAT_EQ(bike().customLeanAxis, bike().customSteerAxis);
    }
    touch_->joystick->SetInput({0.0f, 0.0f});
    engine_.Tick(kStep);
    EXPECT_NEAR(bike().customSteerAxis, expected * (1.0f - 0.05f), 1e-4f);
}

TEST_F(TouchFixture, PointerOnTheOnScreenThrottleDrivesTheBike) {
    // Goes through the pointer and the button's place on screen, unlike Press, so the layout is
    // tested too.
    engine::UiTestPointer::PressAt(engine::UiTestPointer::CenterOf(touch_->forward->gameObject()));
    Run(2.0);
    EXPECT_EQ(touch_->forward->buttonPressed, 1);
    EXPECT_GT(Speed(), 3.0f);
    engine::UiTestPointer::Release();
    // One tick has to both deliver the release and bring the throttle to 0.
    engine_.Tick(kStep);
    EXPECT_EQ(touch_->forward->buttonPressed, 0);
    EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 0.0f);
}

TEST_F(TouchFixture, StuntButtonsSetTheStuntInputs) {
    Press(*touch_->wheelie);
    engine_.Tick(kStep);
    EXPECT_TRUE(bike().wheelieInput);
    EXPECT_FALSE(bike().stoppieInput);
    Release(*touch_->wheelie);
    Press(*touch_->stoppie);
    engine_.Tick(kStep);
    EXPECT_FALSE(bike().wheelieInput);
    EXPECT_TRUE(bike().stoppieInput);
}

}  // namespace
}  // namespace ridetest
