#pragma once
// The router scene every start and every return from a game scene passes.
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kRouterBuildIndex = 1;
inline constexpr const char* kRouterSceneName = "Router";

void BuildRouterScene(engine::Scene& scene);

}  // namespace scenes
