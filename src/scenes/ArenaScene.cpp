#include "scenes/ArenaScene.h"

#include <string>

#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "scenes/prefabs/AiRiderPrefab.h"
#include "scenes/prefabs/TutorialSetup.h"
#include "scenes/world/ArenaWorld.h"

namespace scenes {

namespace {

constexpr float kTutorialBikeAhead = 6.0f;  // The first run's bike stands this far ahead of the player (m)
constexpr int kRaceLaps = 3;
// Each rider takes the corners a little differently, so the field spreads out (m/s).
constexpr float kCornerSpeeds[] = {9.5f, 9.0f, 8.6f, 8.2f};

// The AI riders on the grid, waiting inactive for the player's first ride.
void AddAiRiders(GameSceneParts& parts, const ArenaWorld& world, const GameSceneOptions& options) {
    for (std::size_t i = 0; i < world.aiGrid.size(); ++i) {
        AiRiderOptions rider;
        rider.name = "AiRider " + std::to_string(i + 1);
        rider.path = world.racingLine;
        rider.laps = kRaceLaps;
        rider.cornerSpeed = kCornerSpeeds[i % std::size(kCornerSpeeds)];
        rider.visuals = options.visuals;
        const WorldPose& slot = world.aiGrid[i];
        engine::GameObject* bike = engine::Instantiate(MakeAiRiderPrefab(rider), slot.position, slot.rotation);
        bike->SetActive(false);
        parts.game->AiBikes.push_back(bike);
    }
}

}  // namespace

const std::vector<BikeOffer>& ArenaBikes() {
    static const std::vector<BikeOffer> bikes = {
        {1, "Rookie", 0, true},
        {2, "Street Hawk", 50, false},
        {3, "Track Blade", 150, false},
        {4, "Night Fury", 400, false},
    };
    return bikes;
}

void BuildArena(engine::Scene& scene) { BuildArenaWith(scene, {}); }

GameSceneParts BuildArenaWith(engine::Scene& scene, const GameSceneOptions& options) {
    const ArenaWorld world = BuildArenaWorld(scene);
    GameSceneParts parts = BuildGameSceneParts(false, world.playerSpawn, world.startPoint.get(), world.sun.get(), options);
    PlaceBikes(parts, ArenaBikes(), world.placeholderSpots, options);

    GameManager& game = *parts.game;
    game.ImAD_TrackR = world.adTrackRight1;
    game.ImAD_TrackL1 = world.adTrackLeft1;
    game.ImAD_TrackL2 = world.adTrackLeft2;
    game.ImAD_TrackL3 = world.adTrackLeft3;
    WorldPose tutorialBike = world.playerSpawn;
    tutorialBike.position += world.playerSpawn.forward() * kTutorialBikeAhead;
    AddTutorial(parts, tutorialBike);
    AddAiRiders(parts, world, options);
    return parts;
}

}  // namespace scenes
