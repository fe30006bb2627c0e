#pragma once
// The bike's touch controls: throttle, brake and stunt buttons and a steering joystick,
// written into the bike's input fields each physics step.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Joystick.h"
#include "riding/MobileButtonHandler.h"
#include "riding/RidingOrder.h"

namespace TarvelScripts {

class MotoController;

class MobileController : public engine::Component {
public:
    // -- Run-time state --
    engine::Ref<MotoController> motoController;     // The bike on the same object
    // -- Settings: tuning and wiring the scene sets --
    engine::Ref<MobileButtonHandler> forward;       // Throttle button
    engine::Ref<MobileButtonHandler> backward;      // Brake button
    engine::Ref<MobileButtonHandler> left;          // Kept for scenes; not read
    engine::Ref<MobileButtonHandler> right;         // Kept for scenes; not read
    engine::Ref<MobileButtonHandler> wheelie;       // Wheelie button
    engine::Ref<MobileButtonHandler> stoppie;       // Stoppie button
    engine::Ref<engine::Joystick> joystick;         // Steering stick (horizontal -1..1)
    float steerLerpSpeed = 2.5f;                    // Steering smoothing rate (per second)

    // The axis smoothing of the keyboard path applied to 2 × the button sum.
    static void MobileInput(int input, float& value, float sensitivity, float gravity, bool isRaw);

    int ExecutionOrder() const override { return RidingOrder::kMobileController; }
    void Start() override;
    void FixedUpdate() override;
};

}  // namespace TarvelScripts
