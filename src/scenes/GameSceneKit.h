#pragma once
// What the two game scenes share: the scene controller and sound manager, the main camera with
// the three ride cameras, the on-foot player with its controls, the riding controls with the
// game's panels, and the parked bikes. Each scene adds its world and wires its own extras.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "scenes/prefabs/OnFootHud.h"
#include "scenes/prefabs/PlaceholderPrefab.h"
#include "scenes/prefabs/GameHud.h"
#include "scenes/world/WorldPose.h"

class BikePlaceholder;
class GameManager;
class SoundManager;

namespace engine {
class CameraBrain;
class Light;
class Transform;
}  // namespace engine

namespace scenes {

struct GameSceneOptions {
    bool visuals = true;  // meshes (tests may leave them out)
};

struct GameSceneParts {
    engine::Ref<GameManager> game;       // On "GameManager"
    engine::Ref<SoundManager> sound;     // On "SoundManager"
    engine::Ref<engine::CameraBrain> brain;  // On the main camera
    engine::Ref<engine::GameObject> player;  // The on-foot character
    GameHud hud;                         // Riding controls, buttons and panels; carries the UIManager
    OnFootHud onFoot;                    // Walking controls
    std::vector<engine::Ref<BikePlaceholder>> placeholders;  // In the order of the offers
};

// The managers, cameras, player and HUD of a game scene; the scene's sun and start point are
// handed over, the player stands at `playerSpawn`.
GameSceneParts BuildGameSceneParts(bool openWorld, const WorldPose& playerSpawn, engine::Transform* bikeStart,
                                   engine::Light* sun, const GameSceneOptions& options);

// One placeholder per offer, at the spots in order (extra spots stay empty).
void PlaceBikes(GameSceneParts& parts, const std::vector<BikeOffer>& offers, const std::vector<WorldPose>& spots,
                const GameSceneOptions& options);

}  // namespace scenes
