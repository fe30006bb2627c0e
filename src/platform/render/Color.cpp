/*
 * Blends two colours and packs one into 32 bits, clamping each channel so none spills into its
 * neighbour's byte.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
unsigned int ToByte(float v) {
    // Rounds to nearest: 0.5 gives 127.5, which becomes 128.
    return static_cast<unsigned int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

unsigned int Color::ToAbgr32() const {
    return (ToByte(a) << 24) | (ToByte(b) << 16) | (ToByte(g) << 8) | ToByte(r);
}

}  // namespace engine
