/*
 * Turns one step's input into a rear-wheel torque and a signed push on the body. The blocks run in
 * sequence and add to the same sums, so several can act in one step, and each sets its own flag to
 * tell the caller which did. Nothing is kept between calls.
 */
#include "riding/DriveRules.h"

#include "platform/math/Mathf.h"

namespace TarvelScripts {

DriveOutput ComputeDrive(const DriveInput& in, const EngineSettings& settings, float wheelieSpeedLimit) {
    using engine::Mathf::Clamp;
    DriveOutput out;
    // No torque while a gear change holds the gear at 0.
    const float inGear = Clamp(static_cast<float>(settings.currentGear), 0.0f, 1.0f);

    if (in.rawAcceleration > 0.0f && in.speed < settings.topSpeed) {
        out.rearTorque += settings.torque * in.acceleration * inGear;
        out.drive = true;
    }
    // The held wheelie supplies its fixed 0.4 throttle only while the rider gives none, so its
    // torque never stacks on the throttle torque above.
    if (in.wheelie && in.rawAcceleration <= 0.0f) {
        out.currentThrottle = 0.4f;
        if (in.speed < wheelieSpeedLimit) {
            out.rearTorque += settings.torque * 0.4f * inGear;
            out.wheelieDrive = true;
            if (!in.airborne) {
                out.bodyForce += settings.accelerationCurve.Evaluate(0.2f);
                out.wheeliePush = true;
            }
        }
    } else {
        out.currentThrottle = in.rawAcceleration;
    }
    if (in.rawAcceleration > 0.0f && !in.airborne && in.speed < settings.topSpeed) {
        out.bodyForce += settings.accelerationCurve.Evaluate(settings.gearRatio);
        out.push = true;
    }
    // Rolling forward at 2 m/s with a reversing speed of 5, this block and the brake block both
    // act and together subtract 0.5 + 2.0 = 2.5 times the curve's value.
    if (in.speed < settings.reversingSpeed && in.rawAcceleration < 0.0f && !in.airborne) {
        out.bodyForce -= settings.accelerationCurve.Evaluate(in.acceleration) * 0.5f;
        out.reverse = true;
    }
    out.isReversing = in.forwardSpeed < 0.0f;
    if (in.rawAcceleration < 0.0f && in.forwardSpeed >= 0.0f && !in.airborne) {
        out.bodyForce -= settings.accelerationCurve.Evaluate(in.acceleration) * 2.0f;
        out.brake = true;
    }
    return out;
}

}  // namespace TarvelScripts
