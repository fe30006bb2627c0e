#pragma once
// The in-world ad boards of the game scene: two in the city, four beside the track, each shown
// or hidden by its remote switch when the scene starts.
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

struct ImmersiveAdBoardSet {
    engine::Ref<engine::GameObject> city1, city2;                      // City boards
    engine::Ref<engine::GameObject> trackR, trackL1, trackL2, trackL3;  // Track boards
};

namespace ImmersiveAdBoards {

// Shows the boards of the mode by their remote switches; the other mode's boards are left as
// they are. A board the scene lacks is reported.
void Apply(bool city, const ImmersiveAdBoardSet& boards);

}  // namespace ImmersiveAdBoards
