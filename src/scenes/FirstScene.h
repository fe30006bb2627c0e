#pragma once
// The scene the game starts in: the splash, and the objects that live for the whole process
// (the ad facade with its panels, the play-time tracker, the frame-rate chooser).
namespace engine {
class Scene;
}

namespace scenes {

inline constexpr int kFirstSceneBuildIndex = 0;
inline constexpr const char* kFirstSceneName = "Splash";

void BuildFirstScene(engine::Scene& scene);

}  // namespace scenes
