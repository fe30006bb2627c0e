#pragma once
// Vibration pulses. The desktop has no motor, so pulses are only counted (tests read the counts).

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

class Haptics {
public:
    static void Selection();
    static void Impact(HapticImpact strength);
    // While disabled, pulses are dropped and not counted.
    static void SetEnabled(bool enabled);
    static bool enabled();

    static int SelectionCount();
    static int ImpactCount(HapticImpact strength);
    static void ResetCounts();
};

}  // namespace engine
