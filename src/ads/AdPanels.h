#pragma once
// Default loading and break panels for the placement facade, for scenes without their own.
namespace engine {
class Transform;
}
class AdsManager;

namespace ads {

// Builds both panels hidden under `canvas` (or under a new canvas kept across scene loads
// when none is given), wires the break panel's buttons and hands the panels to `facade`.
void BuildAdPanels(AdsManager& facade, engine::Transform* canvas = nullptr);

}  // namespace ads
