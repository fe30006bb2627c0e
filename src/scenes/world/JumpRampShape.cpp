/*
 * Works out a jump's surface height piece by piece; the early return keeps zero-length slopes from
 * becoming divisors.
 */
#include "scenes/world/JumpRampShape.h"

namespace scenes {

float JumpRampShape::HeightAt(float along) const {
    if (along <= 0.0f || along >= length()) return 0.0f;
    if (along < takeoffLength) return height * along / takeoffLength;
    if (along <= takeoffLength + tableLength) return height;
    return height * (length() - along) / landingLength;
}

}  // namespace scenes
