/*
 * Formats stunt and cash values for display and picks the angle's colour, without keeping any
 * state.
 */
#include "riding/StuntLabels.h"

#include <cmath>

#include <fmt/format.h>

namespace TarvelScripts {

std::string ScoreLabel(float score) { return fmt::format("${}", static_cast<long long>(std::trunc(score))); }

std::string StuntTimerLabel(float stuntTime) { return fmt::format("{:.1f}s", stuntTime); }

std::string AngleLabel(float pitch) { return fmt::format("{:.0f}\u00B0", std::fabs(pitch) + 20.0f); }

engine::Color AngleColor(float pitch) {
    // The steepest limit is tested first, since -75 would also pass the -40 test and show yellow.
    if (pitch <= -70.0f) return {1.0f, 0.0f, 0.0f, 1.0f};
    if (pitch <= -40.0f) return {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    return {0.0f, 1.0f, 0.0f, 1.0f};
}

std::string CashLabel(int cash) { return fmt::format("{}", cash); }

}  // namespace TarvelScripts
