#pragma once
// The track scene "Arena": the race circuit, the parked bikes behind the start line (one free,
// three for sale), the on-foot player, the riding HUD with its panels, the three ride cameras
// and the track's ad boards, hidden until their remote switches say otherwise.
#include <vector>

#include "scenes/GameSceneKit.h"
#include "scenes/prefabs/PlaceholderPrefab.h"

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kArenaBuildIndex = 3;
inline constexpr const char* kArenaSceneName = "Arena";

// The bikes parked at the track, nearest the start line first.
const std::vector<BikeOffer>& ArenaBikes();

// The registered scene.
void BuildArena(engine::Scene& scene);
GameSceneParts BuildArenaWith(engine::Scene& scene, const GameSceneOptions& options);

}  // namespace scenes
