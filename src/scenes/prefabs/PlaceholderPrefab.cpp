/*
 * Assembles a bike offer in the scene: a posed root with a trigger sphere, a parked bike, a lock
 * marker and the component that holds the offer's data. The ridden bike and the minimap marker are
 * not built here; they are handed over as prefabs whose settings are fixed at spawn.
 */
#include "scenes/prefabs/PlaceholderPrefab.h"

#include <fmt/format.h>

#include "game/BikePlaceholder.h"
#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/sdk/MinimapIcon.h"
#include "scenes/prefabs/BikePrefab.h"
#include "scenes/prefabs/ParkedBike.h"

namespace scenes {

namespace {

// `free` is captured by value, so the colour (green for free, amber otherwise) is settled when the
// prefab is made, not when it is instantiated.
engine::Prefab MinimapMarker(bool free) {
    return {"BikeMarker", [free](engine::GameObject& root) {
                auto* icon = root.AddComponent<engine::MinimapIcon>();
                icon->colour = free ? engine::Color(0.2f, 0.85f, 0.3f) : engine::Color(1.0f, 0.75f, 0.1f);
                icon->radius = 5.0f;
                icon->clampToEdge = true;
            }};
}

}  // namespace

BikePlaceholder* SpawnBikePlaceholder(const BikeOffer& offer, const WorldPose& pose, const RideHud& hud, bool visuals) {
    engine::GameObject* root = engine::GameObject::Create(fmt::format("BikePlaceholder_{}", offer.id));
    root->transform().SetPositionAndRotation(pose.position, pose.rotation);
    auto* trigger = root->AddComponent<engine::SphereCollider>();
    // The centre is raised 1 m, so at ground level the 1.6 m sphere reaches only about 1.25 m out:
    // sqrt(1.6² - 1²).
    trigger->SetCenter({0.0f, 1.0f, 0.0f});
    trigger->SetRadius(kPlaceholderReach);
    trigger->SetIsTrigger(true);

    // Keep this order, with no child made earlier: the bike must be child 0 and the marker child
    // 1.
    engine::GameObject* parked = BuildParkedBike(root->transform(), visuals);
    BuildLockMarker(root->transform(), visuals);

    auto* placeholder = root->AddComponent<BikePlaceholder>();
    placeholder->BikeRefID = offer.id;
    placeholder->BikeName = offer.name;
    placeholder->BikePrice = offer.price;
    placeholder->IsBikeUnlocked = offer.free;
    placeholder->BikeRef = parked;
    BikePrefabOptions ridden;
    ridden.hud = hud;
    ridden.visuals = visuals;
    placeholder->BikeOrignal = MakeBikePrefab(ridden);
    placeholder->MinimapMarker = MinimapMarker(offer.free);
    return placeholder;
}

}  // namespace scenes
