#pragma once

namespace TarvelScripts {

// The HUD speed: km/h computed in single precision and rounded half to even.
int SpeedReadoutKmh(float speedMetresPerSecond);
int RoundKmh(float kmh);
// The city's speed limit is broken from a readout of 71 km/h on.
bool IsOverspeed(int readoutKmh);

}  // namespace TarvelScripts
