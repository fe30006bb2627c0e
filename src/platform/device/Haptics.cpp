/*
 * Counts pulses in file-wide atomics and tests the enabled flag before each increment. Disabling
 * leaves earlier counts in place until ResetCounts.
 */
#include "platform/device/Haptics.h"

#include <array>
#include <atomic>

namespace engine {
namespace {

std::atomic<bool> isEnabled{true};
std::atomic<int> selections{0};
// Indexed by enumerator value, Light 0 to Heavy 2; another strength needs a larger array.
std::array<std::atomic<int>, 3> impacts{};

}  // namespace

void Haptics::Selection() {
    if (isEnabled) ++selections;
}

void Haptics::Impact(HapticImpact strength) {
    if (isEnabled) ++impacts[static_cast<std::size_t>(strength)];
}

void Haptics::SetEnabled(bool enabled) { isEnabled = enabled; }

bool Haptics::enabled() { return isEnabled; }

int Haptics::SelectionCount() { return selections; }

int Haptics::ImpactCount(HapticImpact strength) { return impacts[static_cast<std::size_t>(strength)]; }

void Haptics::ResetCounts() {
    selections = 0;
    for (auto& count : impacts) count = 0;
}

}  // namespace engine
