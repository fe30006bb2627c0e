#pragma once
// The router scene every start and every return from a game scene passes.
#include "game/SceneIndex.h"

namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kRouterBuildIndex = SceneIndex::kRouter;
inline constexpr const char* kRouterSceneName = "Router";

void BuildRouterScene(engine::Scene& scene);

}  // namespace scenes
