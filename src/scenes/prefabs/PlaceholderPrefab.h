#pragma once
// A bike placeholder: a parked bike (child 0) and its lock marker (child 1) inside a trigger
// that offers the bike to the on-foot player. Getting on builds a fresh ridden bike wired to
// the scene's touch controls.
#include <string>

#include "scenes/prefabs/RideHud.h"
#include "scenes/world/WorldPose.h"

class BikePlaceholder;

namespace scenes {

struct BikeOffer {
    int id = 0;             // BikeRefID, part of the bike's store key
    std::string name;       // Shown on the bike panel
    int price = 0;          // Cash
    bool free = false;      // Unlocked in the scene whatever is stored
};

inline constexpr float kPlaceholderReach = 1.6f;  // Trigger radius round the parked bike (m)

BikePlaceholder* SpawnBikePlaceholder(const BikeOffer& offer, const WorldPose& pose, const RideHud& hud, bool visuals);

}  // namespace scenes
