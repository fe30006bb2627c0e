// The motorcycle input bridge, the demo car's providers and the four-wheel demo car.
#include <gtest/gtest.h>

#include <vector>

#include "AiFixture.h"
#include "ai/DemoInputProvider.h"
#include "ai/DemoVehicleController.h"
#include "ai/Zandr_InputProvider.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/WheelCollider.h"
#include "riding/MotoController.h"

namespace aitest {
namespace {

using OrvaneVehicleAi::DemoInputProvider;
using OrvaneVehicleAi::DemoVehicleController;
using OrvaneVehicleAi::Zandr_InputProvider;
using Bridge = Zandr_InputProvider;

class InputProvidersTest : public AiFixture {
protected:
    InputProvidersTest() { engine.AddModule<engine::InputModule>(); }
    // Input is static and outlives the engine member, so without this reset keys and axes fed by
    // one test could still be held in the next.
    ~InputProvidersTest() override { engine::Input::Reset(); }

    // A bridge in Ai mode between a driver and a bike, all stepped by hand.
    Bridge& AiBridge() {
        // Publish writes through driver_, which is null until this has run, so a test has to call
        // AiBridge first.
        driver_ = &Vehicle();
        engine::GameObject& go = driver_->gameObject();
        bike_ = go.AddComponent<TarvelScripts::MotoController>();
        bike_->SetEnabled(false);
        auto* bridge = go.AddComponent<Bridge>();
        bridge->bicycleController = bike_;
        bridge->aiVehicleController = driver_;
        bridge->inputType = Bridge::InputType::Ai;
        bridge->SetEnabled(false);
        return *bridge;
    }
    // Writes the driver's published values directly, past its rules and PublishInputs, so the
    // throttle reaches the bridge without the driver's easing.
    void Publish(float acceleration, float steer, float handBrake, float vz = 5.0f) {
        driver_->accelerationInput = acceleration;
        driver_->steerInput = steer;
        driver_->handBrakeInput = handBrake;
        driver_->LocalVehiclevelocity = {0.0f, 0.0f, vz};
    }

    AIVehicleController* driver_ = nullptr;
    TarvelScripts::MotoController* bike_ = nullptr;
};

TEST_F(InputProvidersTest, BridgeDoublesTheSteerAndSmoothsIt) {
    Bridge& b = AiBridge();
    b.useLerpSteering = false;
    Tick(1.0f / 60.0f);
    // 0.6 doubles to 1.2 and is limited to 1; -0.7 doubles to -1.4 and is limited to -1.
    for (auto [steer, doubled] : std::vector<std::pair<float, float>>{{0.4f, 0.8f}, {0.6f, 1.0f}, {-0.7f, -1.0f}}) {
        // The smoothed steer carries over between calls; without this the second row would start
        // at 0.8 / 12 = 0.067 and not at 0.
        b.steerLerp = 0.0f;
        Publish(0.5f, steer, 0.0f);
        b.LateUpdate();
        EXPECT_FLOAT_EQ(bike_->customSteerAxis, doubled) << steer;
        EXPECT_FLOAT_EQ(bike_->customLeanAxis, doubled / 12.0f) << steer;  // lean is always the smoothed steer
    }
    // A frame of 1/5 s or more jumps straight to the target.
    b.useLerpSteering = true;
    b.useLerpAcceleration = true;
    b.steerLerp = 0.0f;
    b.accelerationLerp = 0.0f;
    // At 5/s a quarter of a second gives a factor of 1.25, which has to be limited to 1;
    // unlimited, a steer goal of 0.6 would be overshot to 0.75.
    Tick(0.25f);
    Publish(0.9f, 0.3f, 0.0f);
    b.LateUpdate();
    EXPECT_FLOAT_EQ(bike_->customSteerAxis, 0.6f);
    EXPECT_FLOAT_EQ(bike_->customAccelerationAxis, 0.9f);
    EXPECT_EQ(bike_->rawCustomAccelerationAxis, bike_->customAccelerationAxis);
    EXPECT_FALSE(bike_->wheelieInput);
}

TEST_F(InputProvidersTest, HandbrakeBecomesFullBrakingOnlyWhenRollingForward) {
    Bridge& b = AiBridge();
    Tick();
    // The limit for braking lies between 0.05 and 0.2 m/s forward. Nearly at rest or rolling
    // backward, the driver's 0.4 goes through although the handbrake is on.
    for (auto [vz, acceleration] : std::vector<std::pair<float, float>>{{0.05f, 0.4f}, {0.2f, -1.0f}, {-3.0f, 0.4f}}) {
        Publish(0.4f, 0.0f, 1.0f, vz);
        b.LateUpdate();
        EXPECT_EQ(bike_->customAccelerationAxis, acceleration) << vz;
        EXPECT_EQ(bike_->rawCustomAccelerationAxis, acceleration) << vz;
    }
}

TEST_F(InputProvidersTest, DefaultBridgeReadsNoKeyAndWritesNothing) {
    Bridge& b = AiBridge();
    // Player mode alone is not enough: dontUsePlayerInputs keeps its default here, and the next
    // test has to clear it before keys count. The bike starts at 0.25 and -0.5 so that even a
    // write of zeros would show.
    b.inputType = Bridge::InputType::Player;
    bike_->customSteerAxis = 0.25f;
    bike_->customAccelerationAxis = -0.5f;
    engine::Input::FeedAxis("Vertical", 1.0f);
    Tick();
    b.LateUpdate();
    EXPECT_EQ(b.AccelerationInput, 0.0f);
    EXPECT_EQ(bike_->customSteerAxis, 0.25f);
    EXPECT_EQ(bike_->customAccelerationAxis, -0.5f);
}

TEST_F(InputProvidersTest, PlayerBridgeReadsTheKeysAndTheHopKey) {
    Bridge& b = AiBridge();
    b.inputType = Bridge::InputType::Player;
    b.dontUsePlayerInputs = false;
    engine::Input::FeedKey(engine::KeyCode::Space, true);
    engine::Input::FeedKey(engine::KeyCode::LeftControl, true);
    Tick();
    b.LateUpdate();
    EXPECT_EQ(b.BunnyHopInputState, 1);
    EXPECT_TRUE(bike_->wheelieInput);
    engine::Input::FeedKey(engine::KeyCode::Space, false);
    Tick();
    b.LateUpdate();
    EXPECT_EQ(b.BunnyHopInputState, -1);
    // Press, release and idle each need their own tick: -1 marks the frame of the release, and a
    // frame with no new key event brings the state back to 0.
    Tick();
    b.LateUpdate();
    EXPECT_EQ(b.BunnyHopInputState, 0);
}

TEST_F(InputProvidersTest, MissingReferencesAreReportedAndHandled) {
    engine::LogCapture log;
    Bridge& b = AiBridge();
    Tick();
    Publish(0.7f, 0.2f, 0.0f);
    b.LateUpdate();
    // Without its driver the bridge writes its last values again.
    b.aiVehicleController = nullptr;
    // Cleared so that 0.7 can only come from the bridge writing its stored values again. The
    // second call that follows checks that the error is logged once.
    bike_->customAccelerationAxis = 0.0f;
    b.LateUpdate();
    b.LateUpdate();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AI Vehicle Controller is not assigned."), 1u);
    EXPECT_EQ(bike_->customAccelerationAxis, 0.7f);
    // Without its bike it writes nothing.
    b.bicycleController = nullptr;
    b.LateUpdate();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bicycle controller is not assigned."), 1u);
}

TEST_F(InputProvidersTest, DemoCarTurnsDrivesAndBrakesItsWheels) {
    engine::GameObject* go = engine::GameObject::Create("Car");
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* car = go->AddComponent<DemoVehicleController>();
    std::vector<engine::WheelCollider*> wheels;
    // The order fixes each wheel's place: 0 and 1 become the front pair, 2 and 3 the rear. That is
    // why i < 2 below separates the steered wheels from those the handbrake holds, while motor
    // torque goes to all four.
    for (int i = 0; i < 4; ++i) wheels.push_back(engine::GameObject::Create("Wheel", &go->transform())->AddComponent<engine::WheelCollider>());
    car->frontLeftWheel = wheels[0];
    car->frontRightWheel = wheels[1];
    car->rearLeftWheel = wheels[2];
    car->rearRightWheel = wheels[3];
    car->ProvideInputs(-1.0f, 1.0f, 0.3f);
    car->ApplyInputs();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wheels[i]->motorTorque, -1500.0f);
        EXPECT_EQ(wheels[i]->steerAngle, i < 2 ? 30.0f : 0.0f);
        EXPECT_EQ(wheels[i]->brakeTorque, i < 2 ? 0.0f : 3000.0f);
    }
    // Brake torque stays on a wheel until it is set again, so a release has to write 0, which
    // happens in the next ApplyInputs.
    car->SetHandbrakeInput(0.0f);
    car->ApplyInputs();
    EXPECT_EQ(wheels[3]->brakeTorque, 0.0f);
}

TEST_F(InputProvidersTest, PerFrameProviderLagsAFrameWhileTheBridgeDoesNot) {
    AIVehicleController& d = Vehicle();
    engine::GameObject& go = d.gameObject();
    auto* car = go.AddComponent<DemoVehicleController>();
    auto* provider = go.AddComponent<DemoInputProvider>();
    provider->inputType = DemoInputProvider::InputType::Ai;
    provider->aiVehicleController = &d;
    provider->demoVehicleController = car;
    auto* bridge = go.AddComponent<Bridge>();
    bridge->inputType = Bridge::InputType::Ai;
    bridge->aiVehicleController = &d;
    bridge->useLerpSteering = false;
    d.target = &Marker({0.0f, 0.0f, 50.0f});
    // The driver runs its own loop here. The provider reads before the driver has decided, the
    // bridge afterwards in LateUpdate. So in the first frame of the override the bridge holds 0.25
    // * 2 = 0.5 while the provider still has the 0 of a target dead ahead.
    d.SetEnabled(true);
    Tick();
    d.OverrideInput(-1.0f, 0.25f, 0.0f);
    Tick();
    EXPECT_EQ(bridge->SteerInput, 0.5f);    // this frame's decision
    EXPECT_EQ(provider->SteerInput, 0.0f);  // last frame's
    Tick();
    EXPECT_EQ(provider->SteerInput, 0.25f);
    EXPECT_EQ(car->steeringInput, 0.25f);
    // A throttle of -1 is braking, which the driver publishes without easing, so the full value
    // arrives together with the steer.
    EXPECT_EQ(car->accelerationInput, -1.0f);
}

TEST_F(InputProvidersTest, DemoProviderInPlayerModeReadsTheAxes) {
    engine::GameObject* go = engine::GameObject::Create("Car");
    auto* car = go->AddComponent<DemoVehicleController>();
    auto* provider = go->AddComponent<DemoInputProvider>();
    provider->demoVehicleController = car;
    auto* generated = go->AddComponent<OrvaneVehicleAi::Demo_Input_Provider_Generated>();
    // Both providers hold the same car, so a generated one that wrote its zeros in player mode
    // could wipe out the axes checked below.
    generated->vehicleController = car;
    engine::Input::FeedAxis("Vertical", 0.5f);
    engine::Input::FeedAxis("Horizontal", -1.0f);
    engine::Input::FeedKey(engine::KeyCode::Space, true);
    Tick();
    EXPECT_EQ(car->accelerationInput, 0.5f);
    EXPECT_EQ(car->steeringInput, -1.0f);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    EXPECT_EQ(generated->AccelerationInput, 0.0f);  // its player mode does nothing
}

}  // namespace
}  // namespace aitest
