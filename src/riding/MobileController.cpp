/*
 * Copies the touch controls into the MotoController on the same object at each physics step.
 * Button values are summed with their signs, so a throttle of +1 and a brake of -1 held together
 * cancel out, and the stick is eased into both steering and lean. Start looks the controller up
 * first; without it the step does nothing.
 */
#include "riding/MobileController.h"

#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "riding/AxisSmoothing.h"
#include "riding/MotoController.h"

namespace TarvelScripts {

namespace {
// An unassigned button counts as released.
int Pressed(const engine::Ref<MobileButtonHandler>& button) { return button ? button->buttonPressed : 0; }
}  // namespace

void MobileController::MobileInput(int input, float& value, float sensitivity, float gravity, bool isRaw) {
    const float raw = 2.0f * static_cast<float>(input);
    value = isRaw ? raw : SmoothAxis(value, raw, sensitivity, gravity, engine::Time::unscaledDeltaTime());
}

void MobileController::Start() { motoController = GetComponent<MotoController>(); }

void MobileController::FixedUpdate() {
    MotoController* moto = motoController.get();
    if (!moto) return;
    const float stick = joystick ? joystick->Horizontal() : 0.0f;
    // The clamp keeps a long step from overshooting the stick; a step of 0.02 s at rate 2.5 closes
    // 5% of the gap.
    const float k = engine::Mathf::Clamp(engine::Time::fixedDeltaTime() * steerLerpSpeed, 0.0f, 1.0f);
    moto->customSteerAxis += (stick - moto->customSteerAxis) * k;
    moto->customLeanAxis = moto->customSteerAxis;
    const int sum = Pressed(forward) + Pressed(backward);
    MobileInput(sum, moto->customAccelerationAxis, 1.0f, 1.0f, false);
    moto->rawCustomAccelerationAxis = 2.0f * static_cast<float>(sum);
    moto->wheelieInput = Pressed(wheelie) != 0;
    moto->stoppieInput = Pressed(stoppie) != 0;
}

}  // namespace TarvelScripts
