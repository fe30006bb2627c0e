/*
 * Takes three inputs per update, from the AI driver or the player, keeps them in the provider's
 * fields and hands them to the car, whose higher execution order lets it apply them afterwards.
 */
#include "ai/DemoInputProvider.h"

#include "ai/AIVehicleController.h"
#include "ai/DemoVehicleController.h"
#include "platform/input/Input.h"

namespace OrvaneVehicleAi {

namespace {

// Copies what the driver published last into the provider's fields and the car.
template <class Provider>
void CopyDriverOutputs(Provider& provider, DemoVehicleController* car) {
    const AIVehicleController* driver = provider.aiVehicleController.get();
    // With no driver set, the fields and the car keep their previous values instead of falling to
    // zero.
    if (!driver) return;
    provider.AccelerationInput = driver->accelerationInput;
    provider.SteerInput = driver->steerInput;
    provider.HandbrakeInput = driver->handBrakeInput;
    // The car is optional: the fields above are refreshed even without one.
    if (car) car->ProvideInputs(provider.AccelerationInput, provider.SteerInput, provider.HandbrakeInput);
}

}  // namespace

void DemoInputProvider::Update() {
    if (inputType == InputType::Ai) {
        ProvideAiInput();
    } else {
        ProvidePlayerInput();
    }
}

void DemoInputProvider::ProvideAiInput() { CopyDriverOutputs(*this, demoVehicleController.get()); }

void DemoInputProvider::ProvidePlayerInput() {
    AccelerationInput = engine::Input::GetAxisRaw("Vertical");
    SteerInput = engine::Input::GetAxisRaw("Horizontal");
    // The "Jump" button is the space bar on a desktop.
    HandbrakeInput = engine::Input::GetKey(engine::KeyCode::Space) ? 1.0f : 0.0f;
    if (DemoVehicleController* car = demoVehicleController.get()) car->ProvideInputs(AccelerationInput, SteerInput, HandbrakeInput);
}

// In player mode nothing is written, so the car holds its last inputs.
void Demo_Input_Provider_Generated::Update() {
    if (inputType == InputType::Ai) ProvideAiInput();
}

// The car is passed as an argument because the two providers name that reference differently.
void Demo_Input_Provider_Generated::ProvideAiInput() { CopyDriverOutputs(*this, vehicleController.get()); }

}  // namespace OrvaneVehicleAi
