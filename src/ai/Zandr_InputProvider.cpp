/*
 * Fills the public input fields from the driver or the keyboard, then copies them to the bike, in
 * that order so the bike gets this frame's values. A source that returns early leaves the fields
 * as they were. Both sources smooth steering through steerLerp, so a change of input type carries
 * on from the current lean.
 */
#include "ai/Zandr_InputProvider.h"

#include <algorithm>

#include "ai/AIVehicleController.h"
#include "ai/AiMath.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "riding/MotoController.h"

namespace OrvaneVehicleAi {

namespace {

constexpr float kHandbrakeMinSpeed = 0.1f;  // Above this forward speed the handbrake brakes (m/s)

}  // namespace

void Zandr_InputProvider::LateUpdate() {
    if (inputType == InputType::Ai) {
        ProvideAiInput();
    } else {
        ProvidePlayerInput();
    }
    ApplyInputsToBicycle();
}

void Zandr_InputProvider::ProvideAiInput() {
    const AIVehicleController* driver = aiVehicleController.get();
    if (!driver) {
        // Logged once per loss: the flag is cleared when a driver is present again.
        if (!loggedNoDriver_) engine::Debug::LogError("AI Vehicle Controller is not assigned.");
        loggedNoDriver_ = true;
        return;
    }
    loggedNoDriver_ = false;
    const float dt = engine::Time::deltaTime();
    const float a = driver->accelerationInput;
    // Closes a share of the gap each frame: at rate 5 a 0.02 s frame closes a tenth. The clamp
    // makes a 0.3 s frame, a share of 1.5, land on the target instead of overshooting.
    accelerationLerp += (a - accelerationLerp) * AiMath::Clamp01(lerpAccelerationSpeed * dt);
    AccelerationInput = useLerpAcceleration ? accelerationLerp : a;

    // A bike needs more bar than a car for the same turn.
    const float s = std::clamp(2.0f * driver->steerInput, -1.0f, 1.0f);
    // The doubled steer is already clamped: driver steer 0.3 aims at 0.6, and 0.5 or more at full
    // lock.
    steerLerp += (s - steerLerp) * AiMath::Clamp01(lerpSteerSpeed * dt);
    SteerInput = useLerpSteering ? steerLerp : s;
    LeanInput = steerLerp;

    // Comes after the smoothing, so braking is immediate and accelerationLerp does not take it in.
    if (driver->handBrakeInput > 0.5f && driver->LocalVehiclevelocity.z > kHandbrakeMinSpeed) AccelerationInput = -1.0f;
}

void Zandr_InputProvider::ProvidePlayerInput() {
    if (dontUsePlayerInputs) return;
    AccelerationInput = engine::Input::GetAxisRaw("Vertical");
    const float h = engine::Input::GetAxisRaw("Horizontal");
    steerLerp += (h - steerLerp) * AiMath::Clamp01(lerpSteerSpeed * engine::Time::deltaTime());
    SteerInput = useLerpSteering ? steerLerp : h;
    LeanInput = steerLerp;
    WheelieInput = engine::Input::GetKey(engine::KeyCode::LeftControl);
    if (engine::Input::GetKey(engine::KeyCode::Space)) {
        BunnyHopInputState = 1;
    } else if (engine::Input::GetKeyUp(engine::KeyCode::Space)) {
        BunnyHopInputState = -1;
    } else {
        BunnyHopInputState = 0;
    }
}

void Zandr_InputProvider::ApplyInputsToBicycle() {
    // Leaves before the bike check, so a switched-off player input reports no missing bike.
    if (inputType == InputType::Player && dontUsePlayerInputs) return;
    TarvelScripts::MotoController* bike = bicycleController.get();
    if (!bike) {
        if (!loggedNoBike_) engine::Debug::LogError("Bicycle controller is not assigned.");
        loggedNoBike_ = true;
        return;
    }
    loggedNoBike_ = false;
    // This bike has no bunny hop; the other five fields are its input interface.
    bike->customSteerAxis = SteerInput;
    bike->customAccelerationAxis = AccelerationInput;
    bike->rawCustomAccelerationAxis = AccelerationInput;
    bike->customLeanAxis = LeanInput;
    bike->wheelieInput = WheelieInput;
}

}  // namespace OrvaneVehicleAi
