#pragma once

namespace TarvelScripts {

// One physics step of the stuck rule over the bike's timer (s) and latch. Returns true in the
// one step that must raise the stuck failure; releasing the input (|raw| <= 0.1) or moving
// resets both.
bool StepStuckRule(float& stuckTimer, bool& isStuck, float rawAcceleration, float speed, float dt,
                   float stuckThreshold, float minSpeedThreshold);

}  // namespace TarvelScripts
