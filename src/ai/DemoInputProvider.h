#pragma once
// Feeds the four-wheel demo car each frame: the AI driver's published outputs, or the player's
// axes ("Vertical", "Horizontal") and the "Jump" button as the handbrake.
#include "ai/AiOrder.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace OrvaneVehicleAi {

class AIVehicleController;
class DemoVehicleController;

class DemoInputProvider : public engine::Component {
public:
    enum class InputType { Player = 0, Ai = 1 };

    engine::Ref<DemoVehicleController> demoVehicleController;
    engine::Ref<AIVehicleController> aiVehicleController;
    InputType inputType = InputType::Player;
    float AccelerationInput = 0.0f;
    float SteerInput = 0.0f;
    float HandbrakeInput = 0.0f;

    void ProvideAiInput();
    void ProvidePlayerInput();

    int ExecutionOrder() const override { return AiOrder::kInputProvider; }
    void Update() override;
};

// The generated variant: AI input only, its player mode does nothing.
class Demo_Input_Provider_Generated : public engine::Component {
public:
    enum class InputType { Player = 0, Ai = 1 };

    engine::Ref<DemoVehicleController> vehicleController;
    engine::Ref<AIVehicleController> aiVehicleController;
    InputType inputType = InputType::Player;
    float AccelerationInput = 0.0f;
    float SteerInput = 0.0f;
    float HandbrakeInput = 0.0f;

    void ProvideAiInput();
    void ProvidePlayerInput() {}

    int ExecutionOrder() const override { return AiOrder::kInputProvider; }
    void Update() override;
};

}  // namespace OrvaneVehicleAi
