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
// Each rider's bike in its own colour, none the player's red.
const engine::Color kRiderPaints[] = {{0.15f, 0.35f, 0.85f}, {0.95f, 0.75f, 0.1f}, {0.1f, 0.65f, 0.3f}, {0.6f, 0.2f, 0.75f}};

constexpr float kFinishSpotsFrom = 40.0f;  // Past the line, where the first finisher pulls over (m)
constexpr float kFinishSpotGap = 8.0f;     // Between finishers' spots (m)
// On the pit side of the straight, clear of the racing line, with room to swerve round a rider
// still racing and stay on the asphalt (m).
constexpr float kFinishSpotSide = 4.5f;

// The AI riders on the grid, waiting inactive for the player's first ride; after their laps they
// pull over on the pit side of the main straight.
void AddAiRiders(GameSceneParts& parts, const ArenaWorld& world, const GameSceneOptions& options) {
    const WorldPose& start = world.start;
    const glm::vec3 ahead = start.forward();
    const glm::vec3 side(ahead.z, 0.0f, -ahead.x);  // to the right of the race direction
    for (std::size_t i = 0; i < world.aiGrid.size(); ++i) {
        AiRiderOptions rider;
        rider.name = "AiRider " + std::to_string(i + 1);
        rider.path = world.racingLine;
        rider.laps = kRaceLaps;
        rider.cornerSpeed = kCornerSpeeds[i % std::size(kCornerSpeeds)];
        rider.visuals = options.visuals;
        rider.paint = kRiderPaints[i % std::size(kRiderPaints)];
        engine::GameObject* spot = engine::GameObject::Create("AiFinishSpot " + std::to_string(i + 1), &world.root->transform());
        spot->transform().SetPosition(start.position + ahead * (kFinishSpotsFrom + kFinishSpotGap * static_cast<float>(i)) +
                                      side * kFinishSpotSide);
        rider.finishSpot = &spot->transform();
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
