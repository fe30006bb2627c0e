/*
 * Drives the enabled brains from two engine hooks, with updatesInFixedStep() deciding which hook
 * moves a brain. A pass refills brains_ first, and each update gets its own Guarded call.
 */
#include "platform/camera/CameraModule.h"

#include "platform/camera/CameraBrain.h"
#include "platform/core/Guard.h"
#include "platform/core/Time.h"

namespace engine {

void CameraModule::FixedStep(float dt) {
    CameraBrain::ActiveBrains(brains_);
    for (CameraBrain* brain : brains_) {
        if (brain->updatesInFixedStep()) detail::Guarded("camera brain", [&] { brain->ManualUpdate(dt); });
    }
}

void CameraModule::AfterLateUpdate() {
    float dt = Time::deltaTime();
    CameraBrain::ActiveBrains(brains_);
    for (CameraBrain* brain : brains_) {
        if (!brain->updatesInFixedStep()) detail::Guarded("camera brain", [&] { brain->ManualUpdate(dt); });
    }
}

}  // namespace engine
