#pragma once
// Stunt poses of the rider: each pose swaps a set of default limb constraints for stunt ones.
#include <string>
#include <vector>

#include "platform/anim/TwoBoneIKConstraint.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace TarvelScripts {

// Which limb a mapping moves; a label only.
enum class LimbPart { LeftLeg = 0, RightLeg = 1, LeftArm = 2, RightArm = 3, Chest = 4, Hip = 5, Head = 6 };

struct StuntPartMapping {
    LimbPart part = LimbPart::LeftLeg;             // Limb moved
    engine::Ref<engine::TwoBoneIKConstraint> defaultIK;  // Riding pose constraint; may be missing
    engine::Ref<engine::TwoBoneIKConstraint> stuntIK;    // Stunt pose constraint; may be missing
};

struct StuntOption {
    std::string stuntName;                  // Shown name of the pose
    std::vector<StuntPartMapping> mappings; // Constraints swapped by the pose
};

// Unlock state of a stunt button; kept for scenes, no rule reads it.
struct StuntUnlockUI {
    std::string stuntID;                    // Stunt identifier
    engine::Ref<engine::Button> stuntButton;// Button that performs it
    engine::Ref<engine::Image> fillImage;   // Unlock progress fill
    float unlockTime = 0.0f;                // Time to unlock (s)
    bool isUnlocked = false;                // Available to the player
};

}  // namespace TarvelScripts
