#pragma once

namespace TarvelScripts {

struct GearReading {
    int gear = 0;        // computed gear, 1..numOfGears at any speed of 0 or more
    float ratio = 0.0f;  // position within that gear, 0..1
};

// Automatic gear: each further numOfGears m/s adds a gear, starting in gear 1 at rest.
// A gear count below 1 is read as 1, so a badly tuned bike still rides and never computes NaN.
GearReading ComputeGear(float speed, int numOfGears);

}  // namespace TarvelScripts
