#pragma once
// The bridge through which the AI driver (or the keyboard) rides a motorcycle: after each
// frame's updates it writes the bike's input fields, which the bike's next physics steps read.
#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace TarvelScripts {
class MotoController;
}

namespace OrvaneVehicleAi {

class AIVehicleController;

class Zandr_InputProvider : public engine::Component {
public:
    enum class InputType { Player = 0, Ai = 1 };

    engine::Ref<TarvelScripts::MotoController> bicycleController;
    engine::Ref<AIVehicleController> aiVehicleController;
    bool useLerpSteering = true;
    bool useLerpAcceleration = false;
    float lerpSteerSpeed = 5.0f;          // Smoothing rate of steer and lean (1/s)
    float lerpAccelerationSpeed = 5.0f;   // Smoothing rate of acceleration (1/s)
    InputType inputType = InputType::Player;
    bool dontUsePlayerInputs = true;      // In Player mode: read no key, write nothing
    float AccelerationInput = 0.0f;       // Throttle (+) or brake (-), -1..1
    float SteerInput = 0.0f;              // -1 left .. 1 right
    float LeanInput = 0.0f;               // Always the smoothed steer
    bool WheelieInput = false;
    int BunnyHopInputState = 0;           // 1 held, -1 the frame it is released, 0 otherwise
    float steerLerp = 0.0f;
    float accelerationLerp = 0.0f;

    void ProvideAiInput();
    void ProvidePlayerInput();
    void ApplyInputsToBicycle();

    int ExecutionOrder() const override { return AiOrder::kInputProvider; }
    void LateUpdate() override;

private:
    bool loggedNoDriver_ = false;
    bool loggedNoBike_ = false;
};

}  // namespace OrvaneVehicleAi
