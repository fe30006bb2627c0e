#pragma once

namespace TarvelScripts {

// Eases an input value towards a digital raw input: it moves by raw × sensitivity per second
// while raw is non-zero (through 0 on a reversal, without a snap) and falls back to 0 by
// gravity per second once raw is 0, never crossing 0. The result lies in -1..1.
float SmoothAxis(float value, float raw, float sensitivity, float gravity, float dt);

}  // namespace TarvelScripts
