#pragma once
// A bike parked in the world. When the on-foot player walks into its trigger it offers the
// get-on button (unlocked bike) or the unlock button (locked bike) and tells the scene
// controller which bike is in reach. A bike is free in the scene, bought (stored for good)
// or tried after a rewarded ad (this scene visit only).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace engine {
class Collider;
}

class BikePlaceholder : public engine::Component {
public:
    int BikeRefID = 0;             // The bike's identifier, part of its store key
    std::string BikeName;          // Name on the bike panel
    int BikePrice = 0;             // Price in cash
    bool IsBikeUnlocked = false;   // May be ridden; true in the scene for a free bike
    engine::Ref<engine::GameObject> BikeRef;  // The parked bike, then the copy being ridden
    engine::Prefab BikeOrignal;    // Builds the bike copy ridden at each get-on
    engine::Prefab MinimapMarker;  // Marker shown on the minimap while the bike is parked
    engine::Ref<engine::GameObject> minimap;  // The live marker copy
    // Shown exactly while the bike is locked; when unset, the second child of the placeholder.
    engine::Ref<engine::GameObject> LockMarker;

    // "Bike_<id>_Unlocked": 1 once bought.
    static std::string UnlockKey(int bikeRefId);
    // Unlocks the bike; a purchase is stored, a trial lasts this scene visit.
    void Unlock(bool store);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::GameObject* LockMarkerObject() const;
    void ShowLockMarker();
};
