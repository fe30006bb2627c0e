/*
 * Turns metres per second into the whole km/h figure the limit test takes: 19.6 m/s is 70.56,
 * reads 71 and counts as overspeed.
 */
#include "riding/SpeedReadout.h"

#include "platform/math/Mathf.h"

namespace TarvelScripts {

int RoundKmh(float kmh) { return engine::Mathf::RoundHalfToEven(kmh); }

int SpeedReadoutKmh(float speedMetresPerSecond) {
    const float kmh = speedMetresPerSecond * 3.6f;
    return RoundKmh(kmh);
}

bool IsOverspeed(int readoutKmh) { return readoutKmh >= 71; }

}  // namespace TarvelScripts
